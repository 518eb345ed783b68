// The headless backend: no window, no waiting. Input comes from what a test
// or the simulator set, and every drawing call is recorded.
#include "headless.h"

#include "headless/sound_record.h"

#include "kit.h"
#include "kit_setup.h"

#include <algorithm>
#include <string>

namespace {

// Holds the backend's settings, counters and draw record in one process-wide object. A test or the
// simulator writes the settings, the kit functions the game calls answer from them and count what
// happened, and getters read the results back. KitStart clears the record, the counters and the
// quit request, but the seed, pad, Escape, hooks and window values carry over from one run to the
// next.
struct HeadlessState {
    uint32_t seed = 1;
    int32_t pad = 0;
    bool escape = false;
    bool quit = false;
    // Read only by KitStart, so a change made during a run waits for the next start.
    bool keepDrawRecord = true;
    AfterPresentHook afterPresentHook = nullptr;
    ReadPadHook readPadHook = nullptr;
    int32_t padReads = 0;
    int32_t presented = 0;
    int64_t waitedMillis = 0;
    int32_t windowMode = -1;
    std::string windowTitle;
    kit::DisplayMode displayMode{-1, false};
    std::vector<kit::DrawCall> drawCalls;
};

HeadlessState state;

void RecordDrawCall(const kit::DrawCall &call) {
    state.drawCalls.push_back(call);
}

} // namespace

void HeadlessConfigure(uint32_t seed) {
    state.seed = seed;
}
void HeadlessSetPad(int32_t bits) {
    state.pad = bits;
}
void HeadlessSetEscape(bool down) {
    state.escape = down;
}
void HeadlessRequestQuit() {
    state.quit = true;
}
void HeadlessSetReadPadHook(ReadPadHook hook) {
    state.readPadHook = hook;
}
void HeadlessSetAfterPresentHook(AfterPresentHook hook) {
    state.afterPresentHook = hook;
}
int32_t HeadlessPresentCount() {
    return state.presented;
}
int64_t HeadlessWaitedMillis() {
    return state.waitedMillis;
}
int32_t HeadlessWindowMode() {
    return state.windowMode;
}
const char *HeadlessWindowTitle() {
    return state.windowTitle.c_str();
}
// This is the live record, not a copy: further drawing adds to it, and KitStart empties it.
const std::vector<kit::DrawCall> &HeadlessDrawCalls() {
    return state.drawCalls;
}
void HeadlessKeepDrawRecord(bool keep) {
    state.keepDrawRecord = keep;
}
void HeadlessClearDrawCalls() {
    state.drawCalls.clear();
}

kit::DisplayMode HeadlessDisplayMode() {
    return state.displayMode;
}

void kit::ChooseDisplayMode(DisplayMode mode) {
    state.displayMode = mode;
}
// No window, so no keys to change the display: nothing is ever told.
void kit::SetDisplayModeListener(DisplayModeListener) {}

int32_t ChangeWindowMode(int32_t mode) {
    state.windowMode = mode;
    return 0;
}

int32_t SetWindowTitle(const char *text) {
    constexpr size_t MaxTitleBytes = 255;
    state.windowTitle = text != nullptr ? text : "";
    // The min keeps resize from padding a short title with NULs: 300 bytes become 255, 10 stay 10.
    state.windowTitle.resize(std::min(state.windowTitle.size(), MaxTitleBytes));
    return 0;
}

int32_t KitStart() {
    // Seeds directly, so a seed supplied for the next game is not used up here but waits for
    // ReseedRandom.
    kit::SeedRandom(state.seed);
    if (kit::ArePixelsDrawn()) {
        std::fill_n(kit::BackBufferPixels(), ScreenWidth * ScreenHeight, 0u);
    }
    state.drawCalls.clear();
    state.quit = false;
    state.presented = 0;
    state.padReads = 0;
    state.waitedMillis = 0;
    // Passing null also removes the recorder an earlier run installed.
    kit::SetDrawObserver(state.keepDrawRecord ? RecordDrawCall : nullptr);
    headless::ClearSoundRecord();
    return 0;
}

// A new game starts from the configured seed, as the run did.
int32_t ReseedRandom() {
    kit::ReseedForGame(state.seed);
    return 0;
}

int32_t KitFinish() {
    kit::ReleaseImages();
    kit::ReleaseText();
    headless::ReleaseSounds();
    return 0;
}

int32_t ProcessMessage() {
    return state.quit ? -1 : 0;
}

int32_t IsKeyDown(int32_t code) {
    return code == KeyEscape && state.escape ? 1 : 0;
}

int32_t ReadPad(int32_t) {
    // Counted before the hook and answered after it: a hook that sets the pad to 4 at read 3 makes
    // that third read return 4.
    ++state.padReads;
    if (state.readPadHook != nullptr) {
        state.readPadHook(state.padReads);
    }
    return state.pad;
}

int32_t PresentFrame() {
    ++state.presented;
    // Done before the hook, so a sound started from within it belongs to the next frame.
    kit::ForgetSoundStarts();
    if (state.afterPresentHook != nullptr) {
        state.afterPresentHook(state.presented);
    }
    return 0;
}

// No keys are pressed here, so nothing ever asks for a pause.
void kit::SetPauseAllowed(bool (*)()) {}

int32_t WaitMillis(int32_t ms) {
    // Zero or negative waits add nothing: 16, -5 and 0 total 16.
    if (!state.quit && ms > 0) {
        state.waitedMillis += ms;
    }
    return 0;
}
