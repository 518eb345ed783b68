// The daily run's routes: the logic in plain functions over the store, the
// HTTP glue at the end.
#include "address_key.h"
#include "board_clock.h"
#include "board_cursor.h"
#include "daily_day.h"
#include "intake.h"
#include "json_reply.h"
#include "player_key.h"
#include "routes.h"

namespace {

// Days the list of past days holds at most: a year and a bit.
constexpr int64_t LongestDayList = 400;

// What the route functions return in place of writing to an HTTP response; Reply turns it into
// one. The body of a 429 must hold "error" as a string, since Reply reads it back.
struct Answer {
    int status;
    nlohmann::json body;
    // For a 429: the seconds until asking again may succeed.
    int64_t retryAfter = 0;
};

Answer Refusal(int status, const std::string &reason) {
    return {status, {{"error", reason}}};
}

// Takes a day's first second, not just any moment of it, and gives the first second of the next
// day. The grace is not part of it.
std::string DayEnd(int64_t dayStart) {
    return IsoTime(dayStart + SecondsADay);
}

// POST /api/v1/daily: the day's seed for the player's one attempt.
Answer StartDailyRun(BoardStore &store, const BoardContext &context, const Player &player,
                     const std::string &address, const std::string &body) {
    std::string attempt, error;
    if (!ParseDailyAttempt(body, attempt, error)) {
        return Refusal(400, error);
    }
    // Just a candidate: StartDaily stores it if the day has no seed yet and otherwise answers with
    // the stored one.
    uint32_t drawn = 0;
    if (!RandomBytes(&drawn, sizeof drawn)) {
        return Refusal(500, "the board could not draw a seed");
    }
    // One reading of the clock serves the store, the wait and the end, so that a request at
    // midnight cannot name one day and give the end of another.
    const int64_t now = BoardNow(store.Db());
    const DailyStore::DailyStart start = store.daily.StartDaily(
        player, attempt, now, drawn, address, context.dailyAttemptsPerAddress);
    if (start.kind == DailyStore::DailyStart::Kind::OtherAttempt) {
        return Refusal(409, "today's run was started at " + ClockTime(start.startedAt));
    }
    if (start.kind == DailyStore::DailyStart::Kind::TooManyFromAddress) {
        // The count starts anew with the next UTC day, so the wait lasts until then: at 23:00 it
        // is 86400 - 82800 = 3600 seconds.
        return {429,
                {{"error", std::to_string(context.dailyAttemptsPerAddress) +
                               " names started today's run from " + address +
                               ", the most one address may"}},
                DayStart(now) + SecondsADay - now};
    }
    // Also the answer when the same attempt asks again: it gets the same day and seed.
    return {201, {{"day", start.day}, {"seed", start.seed}, {"ends", DayEnd(DayStart(now))}}};
}

// GET /api/v1/daily/DAY: the day's table, by score or by the fewest frames of
// a clear; its seed once the day and its grace are over.
Answer DailyTableOf(BoardStore &store, const std::string &dayName, int64_t limit,
                    std::optional<std::pair<int64_t, int64_t>> after, bool byFrames) {
    const int64_t now = BoardNow(store.Db());
    // "today" keeps this value; any other name must parse, and ParseDay then puts that day's start
    // here.
    int64_t start = DayStart(now);
    if (dayName != "today" && !ParseDay(dayName, start)) {
        return Refusal(404, "no day '" + dayName + "': a day is YYYY-MM-DD or today");
    }
    // Named from the start, so that "today" too becomes a date for the queries and the answer.
    const std::string day = DayOf(start);
    // By frames, the limit of 0 makes DailyPage bring the seed and the player count but no runs;
    // the runs then come from DailyFastestClears.
    DailyStore::DailyTable table = store.daily.DailyPage(day, byFrames ? 0 : limit, after);
    if (byFrames) {
        table.runs = store.tables.DailyFastestClears(day, limit, after, table.firstRank);
    }
    // Its runs are sent until the grace is over: until then the seed would
    // let anyone play the day's run at leisure and send it as their own.
    const bool over = now >= start + SecondsADay + DailyGraceSeconds;
    nlohmann::json runs = nlohmann::json::array();
    // Places count on from the page's first: a page whose firstRank is 51 numbers its runs 51, 52,
    // 53, and equal scores still get places of their own.
    int64_t rank = table.firstRank;
    for (const StoredRun &run : table.runs) {
        runs.push_back({{"rank", rank++},
                        {"id", run.id},
                        {"name", run.name},
                        {"score", run.score.value_or(0)},
                        {"outcome", run.outcome.value_or("")},
                        {"frames", run.frames.value_or(0)},
                        {"date", IsoTime(run.submittedAt)}});
    }
    // A page shorter than the limit is the last, and next stays null. A full page gets a cursor
    // even if nothing follows, so the page after it may be empty. For a last run with score 1200
    // and id 57 the cursor is "1200:57". The route's limit is at least 1, so a full page has a
    // last run.
    nlohmann::json next = nullptr;
    if (static_cast<int64_t>(table.runs.size()) == limit) {
        const StoredRun &last = table.runs.back();
        next = std::to_string(byFrames ? last.frames.value_or(0) : last.score.value_or(0)) + ':' +
               std::to_string(last.id);
    }
    // The seed is null while runs may still be sent, and also for a day that has none stored
    // because no one started it.
    return {200,
            {{"day", day},
             {"seed", over && table.seed ? nlohmann::json(*table.seed) : nlohmann::json(nullptr)},
             {"ends", DayEnd(start)},
             {"players", table.players},
             {"runs", runs},
             {"next", next}}};
}

// GET /api/v1/daily: today and every day that had a seed.
Answer DailyDays(BoardStore &store) {
    // Today is named apart from the list, which lacks it until the day's first start has stored a
    // seed.
    const int64_t now = BoardNow(store.Db());
    nlohmann::json days = nlohmann::json::array();
    for (const DailyStore::DailyDay &day : store.daily.DailyDays(LongestDayList)) {
        days.push_back({{"day", day.day}, {"players", day.players}});
    }
    return {200, {{"today", DayOf(now)}, {"ends", DayEnd(DayStart(now))}, {"days", days}}};
}

// A 429 takes its own way out because it carries the seconds to wait; every other status sends its
// body as it is.
void Reply(HttpResponse &response, const Answer &answer) {
    if (answer.status == 429) {
        ReplyTooMany(response, static_cast<int>(answer.retryAfter),
                     answer.body["error"].get<std::string>());
        return;
    }
    ReplyJson(response, answer.status, answer.body);
}

} // namespace

// The handlers hold `context` by reference, so it must outlive the server. Each request gets its
// store from ThreadStore inside the handler, not one shared by all handlers.
void AddDailyRoutes(HttpRouter &server, BoardContext &context) {
    server.Post("/api/v1/daily", Guarded([&context](const auto &request, auto &response) {
                    BoardStore store = ThreadStore(context);
                    if (const auto player = AuthorizedPlayer(store, context, request, response)) {
                        Reply(response,
                              StartDailyRun(store, context, *player,
                                            AddressKey(request.remote_addr), request.body));
                    }
                }));
    server.Get("/api/v1/daily", Guarded([&context](const auto &, auto &response) {
                   BoardStore store = ThreadStore(context);
                   Reply(response, DailyDays(store));
               }));
    // The pattern lets through 1 to 16 characters without a slash, more than a date needs, so that
    // a misspelt day reaches DailyTableOf and gets its 404 with the reason.
    server.Get(
        R"(/api/v1/daily/([^/]{1,16}))", Guarded([&context](const auto &request, auto &response) {
            int64_t limit = 0;
            bool byFrames = false;
            if (!ByFrames(request, response, byFrames)) {
                return;
            }
            // One cursor type serves both orders: by frames, its `score` holds the frames of the
            // last run. DailyTableOf must therefore get the same `byFrames` as the request that
            // gave the cursor.
            BoardCursor cursor;
            const bool hasCursor = request.has_param("after");
            if (!QueryNumber(request, "limit", 1, LongestPage, DefaultPage, limit) ||
                (hasCursor && !ParseBoardCursor(request.get_param_value("after"), cursor))) {
                ReplyError(response, 400,
                           "limit is 1 to " + std::to_string(LongestPage) +
                               " and after is SCORE:ID (FRAMES:ID by frames) of the last "
                               "run of a page");
                return;
            }
            BoardStore store = ThreadStore(context);
            Reply(response, DailyTableOf(store, request.matches[1].str(), limit,
                                         hasCursor ? std::make_optional(
                                                         std::make_pair(cursor.score, cursor.runId))
                                                   : std::nullopt,
                                         byFrames));
        }));
}
