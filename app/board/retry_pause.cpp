/*
 * Works out a capped, doubling pause from the failure count alone.
 */
#include "retry_pause.h"

#include <algorithm>

namespace {

constexpr std::chrono::seconds FirstPause{2};
constexpr std::chrono::seconds LongestPause{300};

} // namespace

std::chrono::seconds RetryPause(int32_t failures) {
    std::chrono::seconds pause = FirstPause;
    // 1 failure gives 2 s, 8 give 256 s; 9 reach 512, cut to 300.
    for (int32_t i = 1; i < failures && pause < LongestPause; ++i) {
        pause *= 2;
    }
    return std::min(pause, LongestPause);
}
