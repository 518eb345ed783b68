/*
 * Refills a key's bucket from the time passed since its last call, with no timer, then spends a
 * token or works out the wait, all under one mutex.
 */
#include "rate_limit.h"

#include <algorithm>
#include <cmath>

namespace {

double Seconds(RateLimit::Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

} // namespace

int RateLimit::Take(const std::string &key, Clock::time_point now) {
    if (perSecond_ <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Prune(now);
    auto [entry, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket &bucket = entry->second;
    if (!added) {
        bucket.tokens = std::min(burst_, bucket.tokens + Seconds(now - bucket.filled) * perSecond_);
        bucket.filled = now;
    }
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    // With 0.25 tokens at 0.5 a second, 0.75 / 0.5 is 1.5, so the answer is 2 seconds.
    return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perSecond_)));
}

void RateLimit::Prune(Clock::time_point now) {
    if (Seconds(now - lastPrune_) < 60) {
        return;
    }
    lastPrune_ = now;
    // A bucket idle this long is full, just as a new one would be.
    const double refill = burst_ / perSecond_;
    for (auto entry = buckets_.begin(); entry != buckets_.end();) {
        entry =
            Seconds(now - entry->second.filled) > refill ? buckets_.erase(entry) : std::next(entry);
    }
}
