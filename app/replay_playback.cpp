#include "replay_playback.h"

#include "actors.h"
#include "data_folder.h"
#include "kit.h"
#include "kit_setup.h"
#include "media.h"
#include "state_hash.h"

namespace {

constexpr int32_t FastForward = 4;
constexpr int32_t LabelX = 556;
constexpr int32_t LabelY = 40;
constexpr int32_t LabelTextSize = 16;

const Replay *playing = nullptr;
int32_t titleReads = 0;
bool gameStarted = false;
bool savesDisabled = false;
size_t checkedFrames = 0;
bool wentItsOwnWay = false;

// The title sees the pad released, then fire: it hands over at its first
// frame. Play sees the recorded pad of each frame.
int32_t ReplayPad(int32_t held) {
    kit::ShowOneFrameIn((held & PadSpace) != 0 ? FastForward : 1);
    if (SceneNumber == SceneTitle) {
        return titleReads++ == 0 ? 0 : PadFire;
    }
    const size_t frame = static_cast<size_t>(frameCount);
    if (SceneNumber == ScenePlay && frame < playing->pads.size()) {
        return playing->pads[frame];
    }
    return 0;
}

// A replay of another version of the game may go its own way: said once, at
// the first state hash that differs; the playback goes on.
void CheckState() {
    const size_t frame = static_cast<size_t>(frameCount);
    const size_t hashes = frame / HashInterval;
    if (wentItsOwnWay || frame == checkedFrames || frame % HashInterval != 0 || hashes == 0 ||
        hashes > playing->hashes.size()) {
        return;
    }
    checkedFrames = frame;
    if (PlayStateHash() != playing->hashes[hashes - 1]) {
        kit::ReportFailure("the replay goes its own way from frame %zu on (recorded by zeku %s)",
                           frame, playing->gameVersion.c_str());
        wentItsOwnWay = true;
    }
}

void DrawLabel() {
    const int32_t textSize = kit::CurrentTextSize();
    SetTextSize(LabelTextSize);
    PrintText(LabelX, LabelY, "REPLAY", ColorTable[White], 0);
    SetTextSize(textSize);
}

// Before each frame is shown. The best score was loaded at start-up; from
// the first frame on nothing can be saved. The game ends once the result
// screen has been shown (the title is next), or when a game that was quit
// midway reaches the frame where it was quit.
void OnFrame() {
    if (!savesDisabled) {
        EnterVanishedFolder();
        savesDisabled = true;
    }
    if (SceneNumber != SceneTitle) {
        CheckState();
    }
    // Fast-forward is for play: the end of a game and its result are shown.
    if (SceneNumber != ScenePlay) {
        kit::ShowOneFrameIn(1);
    }
    if (SceneNumber == ScenePlay) {
        gameStarted = true;
        if (static_cast<size_t>(frameCount) >= playing->pads.size() &&
            playing->outcome == Outcome::Quit) {
            kit::RequestEnd();
        }
    } else if (SceneNumber == SceneTitle && gameStarted) {
        kit::RequestEnd();
    }
    DrawLabel();
}

} // namespace

void PlayBack(const Replay &replay) {
    playing = &replay;
    kit::SupplyGameSeed(replay.seed);
    kit::SetPadFilter(ReplayPad);
    kit::SetPresentHook(OnFrame);
}
