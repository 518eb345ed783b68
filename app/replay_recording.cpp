#include "replay_recording.h"

#include "actors.h"
#include "kit.h"
#include "kit_setup.h"
#include "replay_folder.h"
#include "replay_recorder.h"

#include <ctime>

namespace {

const char *const ReplayFolder = "replays";

bool recording = false;
Replay replay;
GameSavedListener savedListener = nullptr;

void Save(bool beatBest) {
    recording = false;
    const std::time_t now = std::time(nullptr);
    FinishRecording(replay, beatBest, now);
    std::string error;
    if (!SaveReplay(ReplayFolder, replay, now, error)) {
        kit::ReportFailure("the replay of this game is not saved: %s", error.c_str());
    }
    if (savedListener != nullptr) {
        savedListener(replay, now);
    }
    replay = Replay{};
}

} // namespace

// Before each frame is shown. The frame that hands the title over to play
// shows frame 0, whatever left the title: fire, or Escape tapped and let go
// before the next frame; each play frame then counts one more frame; the
// result screen's frame (the count unchanged, the scene a result) ends the
// game. padState is what both reads of the frame saw.
void RecordGameFrame() {
    if (!recording) {
        if (SceneNumber == ScenePlay && frameCount == 0) {
            replay = StartRecording(kit::GameSeed());
            recording = true;
        }
        return;
    }
    if (static_cast<size_t>(frameCount) == replay.pads.size() + 1) {
        RecordFrame(replay, padState);
        return;
    }
    if (SceneNumber == SceneGameOver || SceneNumber == SceneClear) {
        // The result screen saves the best score right after this frame: a
        // higher score than the saved one becomes the best.
        Save(score > bestScore);
    }
}

void TellOfSavedGames(GameSavedListener onSaved) {
    savedListener = onSaved;
}

// Escape held on the title hands over to play and ends the program before a
// play frame: no game was played.
void SaveUnfinishedGame() {
    if (recording && !replay.pads.empty()) {
        Save(false);
    }
    recording = false;
}
