// The title's words for the last run sent to the board, at each stage the
// sender or the page follows it through.
#include "last_run.h"

#include <gtest/gtest.h>

TEST(LastRunLine, SaysWhereTheLastRunStands) {
    using Stage = LastRun::Stage;
    const struct {
        LastRun run;
        const char *line;
    } cases[] = {
        {{Stage::None, 0, 0, ""}, ""},
        {{Stage::Waiting, 128, 0, ""}, "last run: in the outbox, being sent"},
        {{Stage::Unreachable, 0, 0, ""}, "last run: in the outbox (the board cannot be reached)"},
        {{Stage::Sent, 128, 0, ""}, "last run: sent, waiting for the board"},
        {{Stage::Verified, 128, 12, ""}, "last run: verified, 128 points, rank 12"},
        {{Stage::Verified, 1, 1, ""}, "last run: verified, 1 point, rank 1"},
        {{Stage::Verified, 40, 0, ""}, "last run: verified, 40 points, not your best"},
        {{Stage::Refused, 0, 0, "the pads end early (frame 7)"},
         "last run: refused: the pads end early (frame 7)"},
        {{Stage::NotSent, 0, 0, "the board does not take the name"},
         "last run: not sent: the board does not take the name"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LastRunLine(c.run), c.line);
    }
}
