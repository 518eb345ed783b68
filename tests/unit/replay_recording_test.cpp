// Recording a game and its state hash: a game played after another, in the
// same run of the program, records what a fresh simulator plays back.
#include "play_fixture.h"
#include "replay_recorder.h"
#include "state_hash.h"

namespace {

class ReplayRecordingTest : public PlayTest {
  protected:
    // A game from the title's hand-over, reseeded and the stage reset, with
    // the pads of `script`.
    static Replay PlayGame(const std::vector<int32_t> &script) {
        ReseedRandom();
        ResetStage();
        SceneNumber = ScenePlay;
        Replay replay = StartRecording(kit::GameSeed());
        for (size_t frame = 0; frame < script.size() && SceneNumber == ScenePlay; ++frame) {
            HeadlessSetPad(script[frame]);
            PlayStep();
            RecordFrame(replay, script[frame]);
        }
        FinishRecording(replay, false, 0);
        return replay;
    }
};

// The clear of the collection, recorded by the simulator, played twice in one
// run as the game plays one game after another: the first game leaves
// positions and phases in free slots and in the boss record, and the second
// records the same hashes all the same.
TEST_F(ReplayRecordingTest, EveryGameOfARunRecordsWhatTheSimulatorPlays) {
    Replay recorded;
    std::string error;
    ASSERT_TRUE(
        ReadReplayFile(ZEKU_SOURCE_DIR "/tests/replays/sim_clear_seed1.replay", recorded, error))
        << error;
    HeadlessConfigure(recorded.seed);
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE(game);
        const Replay played = PlayGame(recorded.pads);
        EXPECT_EQ(played.pads, recorded.pads);
        EXPECT_EQ(played.hashes, recorded.hashes);
        EXPECT_EQ(played.score, recorded.score);
        EXPECT_EQ(played.outcome, Outcome::Clear);
    }
}

TEST_F(ReplayRecordingTest, TheHashSeesActorsInPlayButNotFreeSlots) {
    const uint32_t empty = PlayStateHash();
    Place(Fallers[3], 200, 100, 2).alive = 0;
    Boss.x = 77;
    EXPECT_EQ(PlayStateHash(), empty) << "what a free slot or an absent boss holds";
    Fallers[3].alive = 1;
    const uint32_t oneFaller = PlayStateHash();
    EXPECT_NE(oneFaller, empty);
    Fallers[3].alive = 0;
    Place(Weavers[3], 200, 100, 2);
    EXPECT_NE(PlayStateHash(), oneFaller) << "the same actor in another pool";
    Weavers[3].alive = 0;
    score = 1;
    EXPECT_NE(PlayStateHash(), empty);
}

} // namespace
