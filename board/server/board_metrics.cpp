/*
 * Counts requests, received runs and verdicts under one mutex and writes them out as Prometheus
 * text. The Count methods may be called from several threads; Render takes the same lock and adds
 * the momentary figures its caller read beforehand. RefusalKind and MethodLabel reduce free text
 * to a few fixed words, which keeps the number of label values, and so of map entries, bounded.
 */
#include "board_metrics.h"

#include <sstream>

namespace {

// A label's value as Prometheus reads it.
std::string LabelValue(const std::string &text) {
    // Backslashes and quotes are escaped, so that a value such as a"b cannot end its label early;
    // a newline becomes a space, since a sample must stay on one line.
    std::string value;
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            value += '\\';
        }
        value += c == '\n' ? ' ' : c;
    }
    return value;
}

void Describe(std::ostringstream &out, const char *name, const char *type, const char *help) {
    // The help text goes out unescaped, so it must hold no newline or backslash.
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

bool StartsWith(const std::string &text, const char *start) {
    // Searching backwards from position 0 can match only at the start, so a long text is not
    // scanned.
    return text.rfind(start, 0) == 0;
}

} // namespace

void BoardMetrics::CountRequest(const std::string &method, const std::string &route, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A new combination starts at 0 and stays in the map for good, so callers must pass routes and
    // methods from a bounded set.
    ++requests_[{method, route, status}];
}

void BoardMetrics::CountRunReceived() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++received_;
}

void BoardMetrics::CountVerdict(const std::string &reason, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (reason.empty()) {
        ++verified_;
    } else {
        ++refused_[reason];
    }
    // The buckets are cumulative, as Prometheus expects: 0.03 s adds one to each of the nine from
    // 0.05 up to 30. A time over 30 s adds to none of them and shows only in timeCount_, which
    // Render prints as +Inf.
    for (size_t k = 0; k < TimeBuckets.size(); ++k) {
        timeCounts_[k] += seconds <= TimeBuckets[k] ? 1 : 0;
    }
    ++timeCount_;
    timeSum_ += seconds;
}

std::string BoardMetrics::Render(const MetricsNow &now) {
    // Held to the end, so that the buckets, their sum and their count belong to the same set of
    // verdicts.
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    Describe(out, "zeku_board_requests_total", "counter",
             "Requests answered, by route and status.");
    for (const auto &[key, count] : requests_) {
        const auto &[method, route, status] = key;
        out << "zeku_board_requests_total{method=\"" << LabelValue(method) << "\",route=\""
            << LabelValue(route) << "\",status=\"" << status << "\"} " << count << '\n';
    }
    Describe(out, "zeku_board_runs_received_total", "counter", "Runs stored for verification.");
    out << "zeku_board_runs_received_total " << received_ << '\n';
    Describe(out, "zeku_board_runs_verified_total", "counter",
             "Runs this board's verifiers verified.");
    out << "zeku_board_runs_verified_total " << verified_ << '\n';
    Describe(out, "zeku_board_runs_refused_total", "counter",
             "Runs this board's verifiers refused, by reason.");
    // A fixed list, so that a kind not met yet is shown as 0 rather than left out; find, unlike
    // [], adds no entry for it.
    for (const char *reason :
         {"state", "score", "outcome", "frames", "attempts", "time", "replay"}) {
        const auto found = refused_.find(reason);
        out << "zeku_board_runs_refused_total{reason=\"" << reason << "\"} "
            << (found == refused_.end() ? 0 : found->second) << '\n';
    }
    Describe(out, "zeku_board_verification_seconds", "histogram",
             "Time a verifier took to judge a run.");
    for (size_t k = 0; k < TimeBuckets.size(); ++k) {
        out << "zeku_board_verification_seconds_bucket{le=\"" << TimeBuckets[k] << "\"} "
            << timeCounts_[k] << '\n';
    }
    out << "zeku_board_verification_seconds_bucket{le=\"+Inf\"} " << timeCount_ << '\n'
        << "zeku_board_verification_seconds_sum " << timeSum_ << '\n'
        << "zeku_board_verification_seconds_count " << timeCount_ << '\n';
    Describe(out, "zeku_board_pending_runs", "gauge", "Runs waiting for verification.");
    out << "zeku_board_pending_runs " << now.pendingRuns << '\n';
    Describe(out, "zeku_board_oldest_pending_run_age_seconds", "gauge",
             "How long the oldest waiting run has waited; 0 with none.");
    out << "zeku_board_oldest_pending_run_age_seconds " << now.oldestPendingSeconds << '\n';
    Describe(out, "zeku_board_open_connections", "gauge", "Connections open now.");
    out << "zeku_board_open_connections " << now.openConnections << '\n';
    Describe(out, "zeku_board_verifiers_running", "gauge", "Verifier processes running now.");
    out << "zeku_board_verifiers_running " << now.verifiersRunning << '\n';
    Describe(out, "zeku_board_verifier_restarts_total", "counter",
             "Verifier processes started again after one ended.");
    out << "zeku_board_verifier_restarts_total " << now.verifierRestarts << '\n';
    return out.str();
}

const char *const RanOutOfTime = "the verifier ran out of time";

// The kinds are recognised by the wording of the messages, so rewording one where it is made moves
// its runs to "replay" unless the test here follows. The first match wins: a text starting with
// "score " is a "score" even if ", the recording in " comes later in it.
std::string RefusalKind(const std::string &error) {
    if (StartsWith(error, "the play state differs")) {
        return "state";
    }
    if (StartsWith(error, "score ")) {
        return "score";
    }
    if (error.find(", the recording goes on to frame") != std::string::npos) {
        return "frames";
    }
    if (error.find(", the recording in ") != std::string::npos) {
        return "outcome";
    }
    if (StartsWith(error, "its verification failed")) {
        return "attempts";
    }
    if (error == RanOutOfTime) {
        return "time";
    }
    if (StartsWith(error, "this run is already on the board")) {
        return "copy";
    }
    return "replay";
}

std::string MethodLabel(const std::string &method) {
    // Compared by case, so "get" counts as "other".
    for (const char *known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        if (method == known) {
            return method;
        }
    }
    return method.empty() ? "none" : "other";
}
