#include "json_reply.h"
#include "routes.h"

#include <cstdlib>

namespace {

constexpr int64_t LongestPage = 100;
constexpr int64_t DefaultPage = 50;
constexpr int64_t FurthestOffset = 1000000000;

// A query parameter of `low` to `high`, `fallback` when absent.
bool QueryNumber(const HttpRequest &request, const char *name, int64_t low, int64_t high,
                 int64_t fallback, int64_t &value) {
    if (!request.has_param(name)) {
        value = fallback;
        return true;
    }
    const std::string text = request.get_param_value(name);
    char *end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || text.size() > 10 || *end != '\0' || number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

void ShowBoard(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    int64_t limit = 0;
    int64_t offset = 0;
    if (!QueryNumber(request, "limit", 1, LongestPage, DefaultPage, limit) ||
        !QueryNumber(request, "offset", 0, FurthestOffset, 0, offset)) {
        ReplyError(response, 400,
                   "limit is 1 to " + std::to_string(LongestPage) + " and offset 0 or more");
        return;
    }
    nlohmann::json runs = nlohmann::json::array();
    int64_t rank = offset;
    for (const StoredRun &run : ThreadStore(context).BoardPage(limit, offset)) {
        runs.push_back({{"rank", ++rank},
                        {"id", run.id},
                        {"name", run.name},
                        {"score", run.score.value_or(0)},
                        {"outcome", run.outcome.value_or("")},
                        {"frames", run.frames.value_or(0)},
                        {"date", IsoTime(run.submittedAt)},
                        {"live", run.live}});
    }
    ReplyJson(response, 200, {{"runs", runs}});
}

} // namespace

void AddBoardRoutes(HttpRouter &server, BoardContext &context) {
    server.Get("/api/v1/board", Guarded([&context](const auto &request, auto &response) {
                   ShowBoard(context, request, response);
               }));
    server.Get("/api/v1/health", Guarded([&context](const auto &, auto &response) {
                   ThreadStore(context).Ping();
                   if (context.verifiersRunning && context.verifiersRunning() == 0) {
                       ReplyError(response, 503, "no verifier is running; runs wait unverified");
                       return;
                   }
                   ReplyJson(response, 200, {{"status", "ok"}});
               }));
}
