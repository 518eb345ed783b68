// A token bucket for each address or player: `perSecond` requests a second
// on average, `burst` at once. A flood costs a map look-up and a 429.
#pragma once

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimit {
  public:
    using Clock = std::chrono::steady_clock;

    // perSecond 0: no limit. A burst under one token would refuse every
    // request, the first one too: it is one at least.
    RateLimit(double perSecond, double burst)
        : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

    // 0 when `key` may go on now; otherwise the whole seconds to wait.
    int Take(const std::string &key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double tokens;
        Clock::time_point filled;
    };
    // Forgets buckets that have filled up again, so that the map holds only
    // the keys seen lately.
    void Prune(Clock::time_point now);

    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastPrune_{};
};
