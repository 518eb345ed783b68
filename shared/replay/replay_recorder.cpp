/*
 * Fills a Replay from the game's globals: StartRecording opens it, RecordFrame extends it and
 * FinishRecording adds the result. The globals are read at the moment of each call, so a call made
 * too early records the state of an earlier frame.
 */
#include "replay_recorder.h"

#include "actors.h"
#include "state_hash.h"

Replay StartRecording(uint32_t seed) {
    Replay replay;
    replay.gameVersion = GameVersion;
    replay.seed = seed;
    return replay;
}

void RecordFrame(Replay &replay, int32_t pad) {
    replay.pads.push_back(pad);
    // The 60th pad adds hashes[0] and the 120th hashes[1], the spacing ParseBody insists on.
    if (replay.pads.size() % HashInterval == 0) {
        replay.hashes.push_back(PlayStateHash());
    }
}

Outcome CurrentOutcome() {
    switch (SceneNumber) {
    case SceneGameOver:
        return Outcome::GameOver;
    case SceneClear:
        return Outcome::Clear;
    default:
        return Outcome::Quit;
    }
}

void FinishRecording(Replay &replay, bool beatBest, std::time_t when) {
    replay.score = score;
    replay.outcome = CurrentOutcome();
    replay.bestScore = beatBest;
    std::tm local{};
    localtime_r(&when, &local);
    char date[40];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S%z", &local);
    replay.date = date;
}
