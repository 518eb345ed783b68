// What GET /metrics shows, in Prometheus's text format: counts kept as the
// board runs, and what is read at the moment of asking.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

// Read when /metrics is asked for.
struct MetricsNow {
    int openConnections = 0;
    int verifiersRunning = 0;
    int64_t verifierRestarts = 0;
    int64_t pendingRuns = 0;
    // 0 with no run pending.
    int64_t oldestPendingSeconds = 0;
};

// The methods HTTP names; any other counts as one, so that made-up methods
// cannot make the metrics grow.
std::string MethodLabel(const std::string &method);

class BoardMetrics {
  public:
    void CountRequest(const std::string &method, const std::string &route, int status);
    void CountRunReceived();
    // `reason`: a refusal's kind (RefusalKind), empty for a verified run.
    void CountVerdict(const std::string &reason, double seconds);

    std::string Render(const MetricsNow &now);

    // The upper bounds of the verification time's histogram, in seconds.
    static constexpr std::array<double, 12> TimeBuckets = {0.005, 0.01, 0.025, 0.05, 0.1, 0.25,
                                                           0.5,   1,    2.5,   5,    10,  30};

  private:
    std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, int64_t> requests_;
    int64_t received_ = 0, verified_ = 0;
    std::map<std::string, int64_t> refused_;
    std::array<int64_t, TimeBuckets.size()> timeCounts_{};
    int64_t timeCount_ = 0;
    double timeSum_ = 0;
};

// The kind of a refusal, from its reason: "state", "score", "outcome",
// "frames", "attempts", "time" (RanOutOfTime), "copy" (another player's run)
// or "replay" (not a replay of these rules).
std::string RefusalKind(const std::string &error);

// The refusal of a run whose every try overran the verifier's time bound.
extern const char *const RanOutOfTime;
