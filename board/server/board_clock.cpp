#include "board_clock.h"

#include <cstdlib>
#include <string>

namespace {

int64_t TestClockOffset() {
    static const int64_t offset = [] {
        const char *text = std::getenv("ZEKU_BOARD_TEST_CLOCK_OFFSET");
        return text != nullptr ? std::strtoll(text, nullptr, 10) : 0;
    }();
    return offset;
}

} // namespace

int64_t BoardNow(Database &database) {
    const auto rows = database.Run("SELECT {NOW}", {});
    return std::stoll(rows[0][0].value_or("0")) + TestClockOffset();
}
