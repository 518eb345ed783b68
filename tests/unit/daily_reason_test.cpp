// The title's daily line: the board's reason said once as today's run, and
// the time the day's run was started on the player's own clock.
#include "daily_reason.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

TEST(DailyReason, SaysTodaysRunOnceAndTheStartOnThePlayersClock) {
    const char *zone = std::getenv("TZ");
    const std::string saved = zone == nullptr ? "" : zone;
    setenv("TZ", "CET-1", 1);
    tzset();
    const struct {
        const char *reason, *line;
    } cases[] = {
        {"today's run was started at 03:20", "today's run was started at 04:20 CET: one try a day"},
        {"today's run was started at 23:40", "today's run was started at 00:40 CET: one try a day"},
        {"today's run was started at soon", "today's run was started at soon: one try a day"},
        {"the board did not answer", "today's run: the board did not answer"},
        {"today's run scored nothing", "today's run scored nothing"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DailyReason(c.reason), c.line) << c.reason;
    }
    if (zone == nullptr) {
        unsetenv("TZ");
    } else {
        setenv("TZ", saved.c_str(), 1);
    }
    tzset();
}

} // namespace
