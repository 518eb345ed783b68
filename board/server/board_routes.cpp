/*
 * Answers a page of the board as JSON, ordered by best score or by fastest clear. The query is
 * checked first, and a bad parameter ends in a 400 before a store is opened. Then one page is
 * read, either at an offset or after the row a cursor names, and the reply carries its rows, their
 * ranks where known, and the cursor of the page that follows.
 */
#include "board_cursor.h"
#include "json_reply.h"
#include "routes.h"

#include <cstdlib>

namespace {

// Deeper pages are read with `after`, whose cost does not grow with depth.
constexpr int64_t FurthestOffset = 10000;

} // namespace

// On false the 400 is already written and `frames` is untouched, so the caller only has to return.
bool ByFrames(const HttpRequest &request, HttpResponse &response, bool &frames) {
    const std::string by = request.has_param("by") ? request.get_param_value("by") : "score";
    if (by != "score" && by != "frames") {
        ReplyError(response, 400,
                   "by is score (the best run of each player) or frames (the fastest clear)");
        return false;
    }
    frames = by == "frames";
    return true;
}

// Unlike ByFrames this writes no reply on false: the caller words the error, and `value` stays as
// it was.
bool QueryNumber(const HttpRequest &request, const char *name, int64_t low, int64_t high,
                 int64_t fallback, int64_t &value) {
    if (!request.has_param(name)) {
        value = fallback;
        return true;
    }
    const std::string text = request.get_param_value(name);
    char *end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // An empty value would otherwise read as 0, ten characters at most keep strtoll clear of
    // overflow, and the end check refuses trailing text such as "50x".
    if (text.empty() || text.size() > 10 || *end != '\0' || number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

namespace {

void ShowBoard(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    bool frames = false;
    if (!ByFrames(request, response, frames)) {
        return;
    }
    int64_t limit = 0;
    int64_t offset = 0;
    // The lower bound of 1 matters below: a page that is not short then holds a row, so
    // rows.back() exists.
    if (!QueryNumber(request, "limit", 1, LongestPage, DefaultPage, limit) ||
        !QueryNumber(request, "offset", 0, FurthestOffset, 0, offset)) {
        ReplyError(
            response, 400,
            "limit is 1 to " + std::to_string(LongestPage) + " and offset 0 to " +
                std::to_string(FurthestOffset) +
                "; further down, page with after=SCORE:ID (FRAMES:ID by frames), the \"next\" "
                "of the page before");
        return;
    }
    BoardCursor cursor;
    const bool paged = request.has_param("after");
    // Even offset=0 is refused beside a cursor, since only its presence is tested.
    if (paged && (request.has_param("offset") ||
                  !ParseBoardCursor(request.get_param_value("after"), cursor))) {
        ReplyError(response, 400,
                   "after is SCORE:ID or SCORE:ID:RANK (the \"next\" of the page before), "
                   "without offset");
        return;
    }
    BoardStore store = ThreadStore(context);
    std::vector<StoredRun> rows;
    if (frames) {
        // By frames, the cursor's score field holds a frame count, as `next` below writes it.
        rows = store.tables.FastestClears(
            limit, paged ? 0 : offset,
            paged ? std::make_optional(std::make_pair(cursor.score, cursor.runId)) : std::nullopt);
    } else {
        rows = paged ? store.tables.BoardPageAfter(limit, cursor.score, cursor.runId)
                     : store.tables.BoardPage(limit, offset);
    }
    // After a cursor without a rank the ranks are not known: counting the
    // rows above would cost what the cursor saves.
    int64_t rank = paged ? cursor.rank : offset;
    const bool ranked = !paged || cursor.rank > 0;
    nlohmann::json runs = nlohmann::json::array();
    for (const StoredRun &run : rows) {
        // Raised before use: offset 20 gives the first row rank 21. After the loop it is the last
        // row's rank, which `next` carries on.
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
    const nlohmann::json next =
        static_cast<int64_t>(rows.size()) < limit
            ? nlohmann::json(nullptr)
            : nlohmann::json(BoardCursorText({frames ? *rows.back().frames : *rows.back().score,
                                              rows.back().id, ranked ? rank : 0}));
    // The rows moved in, not copied: an initialiser list copies what it holds.
    nlohmann::json page = nlohmann::json::object();
    page["runs"] = std::move(runs);
    page["next"] = next;
    ReplyJson(response, 200, page);
}

} // namespace

void AddBoardRoutes(HttpRouter &server, BoardContext &context) {
    // The handler keeps a reference, so the context must outlive the router.
    server.Get("/api/v1/board", Guarded([&context](const auto &request, auto &response) {
                   ShowBoard(context, request, response);
               }));
}
