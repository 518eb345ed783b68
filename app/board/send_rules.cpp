/*
 * Sorts the board's answers into passing and final, and works out pauses from the count of
 * failures; nothing is kept between calls, so the caller does the counting.
 */
#include "send_rules.h"

#include <algorithm>

namespace {

constexpr std::chrono::seconds FirstPause{2};
constexpr std::chrono::seconds LongestPause{300};
// A board asking for more than an hour's pause is tried again after one.
constexpr long LongestAskedPauseSeconds = 3600;

} // namespace

bool IsPassingAnswer(long status) {
    return status == 0 || status == 408 || status == 429 || status >= 500;
}

std::chrono::seconds RetryPause(int32_t failures) {
    std::chrono::seconds pause = FirstPause;
    // Stopping at the limit keeps a large count from overflowing: 8 failures give 256 s, 9 give
    // 512 s, cut to 300.
    for (int32_t i = 1; i < failures && pause < LongestPause; ++i) {
        pause *= 2;
    }
    return std::min(pause, LongestPause);
}

std::chrono::seconds PauseBeforeRetry(int32_t failures, long askedSeconds) {
    // A negative request counts as 0, leaving the growing pause to decide.
    const std::chrono::seconds asked{std::clamp(askedSeconds, 0L, LongestAskedPauseSeconds)};
    return std::max(RetryPause(failures), asked);
}

bool ClaimAgainAfterRefusedKey(int32_t refusedKeys) {
    return refusedKeys <= 1;
}
