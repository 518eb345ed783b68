#include "json_reply.h"
#include "routes.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t LongestPage = 100;
constexpr int64_t DefaultPage = 50;
// Deeper pages are read with `after`, whose cost does not grow with depth.
constexpr int64_t FurthestOffset = 10000;

// A query parameter of `low` to `high`, `fallback` when absent.
bool QueryNumber(const httplib::Request &request, const char *name, int64_t low, int64_t high,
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

// Where a page starts: after the row of `score` and `runId`, whose rank is
// `rank` (0: not known).
struct Cursor {
    int64_t score = 0, runId = 0, rank = 0;
};

// "SCORE:ID" or "SCORE:ID:RANK", each a decimal number.
bool ParseCursor(const std::string &text, Cursor &cursor) {
    std::vector<int64_t> parts;
    size_t at = 0;
    for (;;) {
        const size_t colon = text.find(':', at);
        const std::string part = text.substr(at, colon == std::string::npos ? colon : colon - at);
        if (part.empty() || part.size() > 18 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        parts.push_back(std::stoll(part));
        if (colon == std::string::npos) {
            break;
        }
        at = colon + 1;
    }
    if (parts.size() != 2 && parts.size() != 3) {
        return false;
    }
    cursor = {parts[0], parts[1], parts.size() == 3 ? parts[2] : 0};
    return true;
}

std::string CursorText(const StoredRun &run, int64_t rank) {
    std::string text = std::to_string(run.score.value_or(0)) + ":" + std::to_string(run.id);
    return rank > 0 ? text + ":" + std::to_string(rank) : text;
}

void ShowBoard(BoardContext &context, const httplib::Request &request,
               httplib::Response &response) {
    int64_t limit = 0;
    int64_t offset = 0;
    if (!QueryNumber(request, "limit", 1, LongestPage, DefaultPage, limit) ||
        !QueryNumber(request, "offset", 0, FurthestOffset, 0, offset)) {
        ReplyError(response, 400,
                   "limit is 1 to " + std::to_string(LongestPage) + " and offset 0 to " +
                       std::to_string(FurthestOffset) +
                       "; further down, page with after=SCORE:ID, the \"next\" of the page before");
        return;
    }
    Cursor cursor;
    const bool paged = request.has_param("after");
    if (paged &&
        (request.has_param("offset") || !ParseCursor(request.get_param_value("after"), cursor))) {
        ReplyError(response, 400,
                   "after is SCORE:ID or SCORE:ID:RANK (the \"next\" of the page before), "
                   "without offset");
        return;
    }
    BoardStore store = ThreadStore(context);
    const std::vector<StoredRun> rows =
        paged ? store.BoardPageAfter(limit, cursor.score, cursor.runId)
              : store.BoardPage(limit, offset);
    // After a cursor without a rank the ranks are not known: counting the
    // rows above would cost what the cursor saves.
    int64_t rank = paged ? cursor.rank : offset;
    const bool ranked = !paged || cursor.rank > 0;
    nlohmann::json runs = nlohmann::json::array();
    for (const StoredRun &run : rows) {
        rank += ranked ? 1 : 0;
        runs.push_back({{"rank", ranked ? nlohmann::json(rank) : nlohmann::json(nullptr)},
                        {"id", run.id},
                        {"name", run.name},
                        {"score", run.score.value_or(0)},
                        {"outcome", run.outcome.value_or("")},
                        {"frames", run.frames.value_or(0)},
                        {"date", IsoTime(run.submittedAt)},
                        {"live", run.live}});
    }
    // A short page is the last.
    const nlohmann::json next = static_cast<int64_t>(rows.size()) < limit
                                    ? nlohmann::json(nullptr)
                                    : nlohmann::json(CursorText(rows.back(), ranked ? rank : 0));
    ReplyJson(response, 200, {{"runs", runs}, {"next", next}});
}

} // namespace

void AddBoardRoutes(httplib::Server &server, BoardContext &context) {
    server.Get("/api/v1/board", Guarded([&context](const auto &request, auto &response) {
                   ShowBoard(context, request, response);
               }));
    server.Get("/api/v1/health", Guarded([&context](const auto &, auto &response) {
                   ThreadStore(context).Ping();
                   ReplyJson(response, 200, {{"status", "ok"}});
               }));
}
