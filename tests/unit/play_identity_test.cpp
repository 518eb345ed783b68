// What a run did, not how its pads were written: edits of a recorded run that
// change nothing the game acts on keep its identity; a run that goes its own
// way after frame 100 has another; a run cut short, or one that went on,
// meets the other where the shorter ends.
#include "headless_run.h"
#include "kit.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "play_identity.h"
#include "replay_file.h"
#include "replay_verify.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

Replay ClearRun() {
    std::ifstream file(ZEKU_SOURCE_DIR "/tests/replays/sim_clear_seed1.replay");
    std::stringstream text;
    text << file.rdbuf();
    Replay replay;
    std::string error;
    EXPECT_TRUE(ParseReplay(text.str(), replay, error)) << error;
    return replay;
}

PlayIdentity IdentityOf(const Replay &replay) {
    static const bool started = [] {
        kit::SetPictureFolders(PictureFolders());
        return StartHeadlessGame(false, false);
    }();
    EXPECT_TRUE(started);
    PlayIdentity identity;
    VerifyReplay(replay, &identity);
    return identity;
}

Replay Edited(const Replay &run, const std::function<void(size_t, int32_t &)> &edit) {
    Replay copy = run;
    for (size_t frame = 0; frame < copy.pads.size(); ++frame) {
        edit(frame, copy.pads[frame]);
    }
    return copy;
}

TEST(PlayIdentity, EditsThatChangeNothingTheGameDoesKeepIt) {
    const Replay run = ClearRun();
    const PlayIdentity original = IdentityOf(run);
    ASSERT_FALSE(original.whole) << "the craft moves for ten seconds";
    ASSERT_GT(original.frame, 600);
    const struct {
        const char *what;
        std::function<void(size_t, int32_t &)> edit;
    } copies[] = {
        {"a bit no rule reads, in every frame", [](size_t, int32_t &pad) { pad |= PadX; }},
        {"left and right together where neither is held",
         [](size_t, int32_t &pad) {
             if ((pad & (PadLeft | PadRight)) == 0) {
                 pad |= PadLeft | PadRight;
             }
         }},
        // Fire is held from the first frame: a shot every tenth frame, none
        // in between.
        {"fire let go in the frames no shot could start",
         [](size_t frame, int32_t &pad) {
             if (frame < 60 && frame % 10 != 0) {
                 pad &= ~PadFire;
             }
         }},
    };
    for (const auto &copy : copies) {
        const PlayIdentity identity = IdentityOf(Edited(run, copy.edit));
        EXPECT_EQ(identity.frame, original.frame) << copy.what;
        EXPECT_EQ(identity.digest, original.digest) << copy.what;
    }
    // The craft starts at the bottom edge: down held there moves nothing.
    Replay standing = run, pushedDown = run;
    standing.pads.assign(100, PadFire);
    pushedDown.pads.assign(100, PadFire | PadDown);
    EXPECT_EQ(IdentityOf(pushedDown).digest, IdentityOf(standing).digest) << "against an edge";

    Replay cut = run;
    cut.pads.pop_back();
    EXPECT_EQ(IdentityOf(cut).digest, original.digest) << "one frame short";

    const struct {
        const char *what;
        std::function<void(size_t, int32_t &)> edit;
    } others[] = {
        {"a turn right at frame 101",
         [](size_t frame, int32_t &pad) {
             if (frame == 101) {
                 pad = PadRight;
             }
         }},
        {"fire let go in a frame a shot starts",
         [](size_t frame, int32_t &pad) {
             if (frame == 30) {
                 pad &= ~PadFire;
             }
         }},
    };
    for (const auto &other : others) {
        EXPECT_NE(IdentityOf(Edited(run, other.edit)).digest, original.digest) << other.what;
    }
    Replay otherSeed = run;
    otherSeed.seed = 2;
    EXPECT_NE(IdentityOf(otherSeed).digest, original.digest);
}

TEST(PlayIdentity, ARunThatMovesLessIsComparedWhole) {
    const Replay run = ClearRun();
    const PlayIdentity full = IdentityOf(run);
    Replay start = run;
    start.pads.resize(300);
    const PlayIdentity opening = IdentityOf(start);
    EXPECT_TRUE(opening.whole);
    EXPECT_EQ(opening.frame, 300);
    ASSERT_EQ(opening.path.size(), 300u);
    EXPECT_EQ(opening.path.back(), opening.digest);
    EXPECT_EQ(full.path[299], opening.digest) << "the full run passes through its end";
    EXPECT_EQ(IdentityOf(start).digest, opening.digest) << "the same each time it is played";
}

} // namespace
