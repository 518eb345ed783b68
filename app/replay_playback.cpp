#include "replay_playback.h"

#include "actors.h"
#include "best_score.h"
#include "kit.h"
#include "kit_setup.h"
#include "replay_viewer.h"
#include "state_hash.h"

namespace {

const Replay *playing = nullptr;
int32_t titleReads = 0;
bool gameStarted = false;
size_t checkedFrames = 0;
bool wentItsOwnWay = false;
// The scene of the frame shown before: play's last frame comes with the
// result's scene already chosen.
int32_t lastScene = SceneTitle;

// The title sees the pad released, then fire: it hands over at its first
// frame. Play sees the recorded pad of each frame.
int32_t ReplayPad(int32_t held) {
    NoteFastForward((held & PadSpace) != 0);
    if (SceneNumber == SceneTitle) {
        return titleReads++ == 0 ? 0 : PadFire;
    }
    const size_t frame = static_cast<size_t>(frameCount);
    if (SceneNumber == ScenePlay && frame < playing->pads.size()) {
        return playing->pads[frame];
    }
    return 0;
}

bool IsResult(int32_t scene) {
    return scene == SceneGameOver || scene == SceneClear;
}

// Play's frames, and the result's first frame, which play's last frame shows.
bool ShowsPlay() {
    return SceneNumber == ScenePlay || (IsResult(SceneNumber) && lastScene == ScenePlay);
}

} // namespace

// The best score was loaded at start-up: from the first frame on nothing is
// saved.
void SwitchSavingOff() {
    savingSwitchedOff = true;
}

void ViewReplayFrame() {
    if (ShowsPlay()) {
        ViewPlayFrame();
    } else {
        ViewOtherFrame();
    }
}

// A replay of another version of the game may go its own way: said once, at
// the first state hash that differs; the playback goes on.
void CheckReplayState() {
    if (SceneNumber == SceneTitle) {
        return;
    }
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

void ShowRecordedResultNotice() {
    if (IsResult(SceneNumber) && lastScene == ScenePlay) {
        bestScore = playing->bestScore ? score - 1 : score;
    }
}

// The game ends once the result screen has been shown (the title is next),
// or when a game that was quit midway reaches the frame where it was quit.
void EndReplayWhenOver() {
    lastScene = SceneNumber;
    if (SceneNumber == ScenePlay) {
        gameStarted = true;
        if (static_cast<size_t>(frameCount) >= playing->pads.size() &&
            playing->outcome == Outcome::Quit) {
            kit::RequestEnd();
        }
    } else if (SceneNumber == SceneTitle && gameStarted) {
        kit::RequestEnd();
    }
}

void PlayBack(const Replay &replay) {
    playing = &replay;
    kit::SupplyGameSeed(replay.seed);
    kit::SetPadFilter(ReplayPad);
    // P holds the picture in the viewer instead.
    kit::SetPauseAllowed(nullptr);
    StartViewer(replay);
}
