// A player's own page: GET /api/v1/players/NAME (what they played, their
// daily streak and last days) and GET /api/v1/players/NAME/runs (their runs,
// newest first, by cursor).
#include "board_clock.h"
#include "daily_day.h"
#include "daily_streak.h"
#include "json_reply.h"
#include "routes.h"

#include <cstdlib>

namespace {

// Days of daily results the page shows.
constexpr int64_t RecentDays = 30;

// JSON null stands for having no such run. Inside a run, a value that is not there becomes 0 or an
// empty string, unlike in the list of runs below, where it stays null.
nlohmann::json RunSummary(const std::optional<StoredRun> &run) {
    if (!run) {
        return nullptr;
    }
    return {{"id", run->id},
            {"score", run->score.value_or(0)},
            {"outcome", run->outcome.value_or("")},
            {"frames", run->frames.value_or(0)},
            {"date", IsoTime(run->submittedAt)}};
}

void ShowPlayer(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    BoardStore store = ThreadStore(context);
    const int64_t now = BoardNow(store.Db());
    const std::string name = request.matches[1];
    // Today is one of the days shown, hence one less is subtracted: on 30 June, 29 days back gives
    // 1 June, which makes 30 days with both ends.
    const std::optional<PlayerPage> page =
        store.tables.PlayerPageOf(name, DayOf(now - (RecentDays - 1) * SecondsADay));
    if (!page) {
        ReplyError(response, 404, "no player is called '" + name + "'");
        return;
    }
    // Taken from all the player's daily days and not from the recent ones, so a streak longer than
    // RecentDays is counted in full.
    const DailyStreak streak = StreakOf(page->dailyDays, DayOf(now));
    nlohmann::json daily = nlohmann::json::array();
    for (const DailyResult &result : page->recentDaily) {
        daily.push_back({{"day", result.day},
                         {"rank", result.rank ? nlohmann::json(*result.rank) : nlohmann::json()},
                         {"score", result.score}});
    }
    ReplyJson(response, 200,
              {{"name", page->player.name},
               {"claimed", IsoTime(page->claimedAt)},
               {"best", RunSummary(page->best)},
               {"fastest_clear", RunSummary(page->fastestClear)},
               {"runs", page->runs},
               {"days", page->days},
               {"streak", {{"current", streak.current}, {"best", streak.best}}},
               {"daily", daily},
               {"restricted", page->player.restriction ? nlohmann::json(*page->player.restriction)
                                                       : nlohmann::json()}});
}

// Eighteen digits always fit an int64_t, whose largest value has nineteen, so an accepted text
// cannot have overflowed in strtoll. The digit test turns away what strtoll alone would take, such
// as "-5" or " 7". The id is written even when the result is false, so use it only after true.
bool ParseRunId(const std::string &text, int64_t &id) {
    char *end = nullptr;
    id = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && text.size() <= 18 && *end == '\0' &&
           text.find_first_not_of("0123456789") == std::string::npos;
}

void ShowPlayerRuns(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    int64_t limit = 0, before = 0;
    const bool paged = request.has_param("after");
    // An "after" that is present but empty is refused with 400 and does not count as a request for
    // the first page. Without the parameter, `before` keeps its 0 and is not passed on.
    if (!QueryNumber(request, "limit", 1, LongestPage, DefaultPage, limit) ||
        (paged && !ParseRunId(request.get_param_value("after"), before))) {
        ReplyError(response, 400,
                   "limit is 1 to " + std::to_string(LongestPage) +
                       " and after is the \"next\" of the page before");
        return;
    }
    BoardStore store = ThreadStore(context);
    const std::string name = request.matches[1];
    const std::optional<Player> player = store.players.PlayerByName(name);
    if (!player) {
        ReplyError(response, 404, "no player is called '" + name + "'");
        return;
    }
    const std::vector<StoredRun> rows = store.tables.PlayerRuns(
        player->id, limit, paged ? std::make_optional(before) : std::nullopt);
    nlohmann::json runs = nlohmann::json::array();
    for (const StoredRun &run : rows) {
        // Values a run does not have are sent as null, so that a run without a score can be told
        // from one that scored 0.
        nlohmann::json &entry = runs.emplace_back(nlohmann::json{
            {"id", run.id},
            {"status", run.status},
            {"score", run.score ? nlohmann::json(*run.score) : nlohmann::json()},
            {"outcome", run.outcome ? nlohmann::json(*run.outcome) : nlohmann::json()},
            {"frames", run.frames ? nlohmann::json(*run.frames) : nlohmann::json()},
            {"date", IsoTime(run.submittedAt)},
            {"live", run.live},
            {"daily", run.daily ? nlohmann::json(*run.daily) : nlohmann::json()}});
        // The player's list keeps every run, and says which left the tables.
        if (run.hidden) {
            entry["hidden"] = *run.hidden;
        }
    }
    // A page shorter than the limit is the last. When the runs end exactly on a full page, a
    // cursor is still given and the page after it is empty: 40 runs at a limit of 20 take three
    // requests. As the limit is at least 1, an empty page counts as last, and rows.back() is not
    // reached on it.
    const bool last = static_cast<int64_t>(rows.size()) < limit;
    ReplyJson(response, 200,
              {{"name", player->name},
               {"runs", runs},
               {"next", last ? nlohmann::json() : nlohmann::json(std::to_string(rows.back().id))}});
}

} // namespace

// The name's group takes no slash, so a path ending in /runs is not read as a name by the first
// pattern. The handlers hold the context by reference, so it must outlive the router.
void AddPlayerPageRoutes(HttpRouter &server, BoardContext &context) {
    server.Get("/api/v1/players/([^/]+)", Guarded([&context](const auto &request, auto &response) {
                   ShowPlayer(context, request, response);
               }));
    server.Get("/api/v1/players/([^/]+)/runs",
               Guarded([&context](const auto &request, auto &response) {
                   ShowPlayerRuns(context, request, response);
               }));
}
