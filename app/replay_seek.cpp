/*
 * Rebuilds the wanted frame by restarting the run from its seed, so even one frame back replays
 * everything before it.
 */
#include "replay_seek.h"

#include "actors.h"
#include "fresh_run.h"
#include "kit.h"
#include "kit_setup.h"
#include "scenes.h"

void PlayReplayTo(const Replay &replay, int32_t frame, const AfterStep &afterStep) {
    kit::HoldSounds(true);
    kit::SetPixelsDrawn(false);
    BeginFreshRun(replay.seed);
    while (frameCount < frame && SceneNumber == ScenePlay) {
        // For frame 100, pixels come on at count 99, so only the last step draws.
        if (frameCount == frame - 1) {
            kit::SetPixelsDrawn(true);
            ClearScreen();
        }
        const size_t index = static_cast<size_t>(frameCount);
        kit::FeedPad(index < replay.pads.size() ? replay.pads[index] : 0);
        PlayStep();
        if (afterStep) {
            afterStep();
        }
    }
    // Needed when play ends before the drawn step.
    kit::SetPixelsDrawn(true);
    kit::HoldSounds(false);
}
