/*
 * Starts the kit without a window, then steps the play scene with one pad per frame. The draw and
 * sound records are cleared ahead of each step, so the callback does not find an earlier frame's
 * calls there.
 */
#include "headless_run.h"

#include "actors.h"
#include "headless/headless.h"
#include "kit.h"
#include "kit_setup.h"
#include "media.h"
#include "scenes.h"

bool StartHeadlessGame(bool keepDraws, bool drawPixels) {
    HeadlessKeepDrawRecord(keepDraws);
    kit::SetPixelsDrawn(drawPixels);
    if (KitStart() != 0) {
        return false;
    }
    MakeColors();
    LoadImages();
    LoadSounds();
    InitTemplates();
    SelectDrawTarget(BackBufferTarget);
    return true;
}

int32_t PlayHeadlessFrames(const std::vector<int32_t> &pads, int32_t frames,
                           const HeadlessFrameCall &afterStep) {
    int32_t played = 0;
    // Three pads and five frames leave 0 for the last two; a step that leaves the scene still
    // counts as played.
    while (played < frames && SceneNumber == ScenePlay) {
        ClearScreen();
        HeadlessClearDrawCalls();
        HeadlessClearSoundCalls();
        const size_t index = static_cast<size_t>(played);
        const int32_t pad = index < pads.size() ? pads[index] : 0;
        HeadlessSetPad(pad);
        PlayStep();
        if (afterStep) {
            afterStep(pad);
        }
        PresentFrame();
        ++played;
    }
    return played;
}
