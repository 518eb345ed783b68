/*
 * Keeps the daily run in SQL: a seed for each day, an attempt for each player who started, and the
 * day's mark on the run that was sent. StartDaily settles the seed and takes the attempt;
 * MarkDailyRun later fills the attempt's empty run_id and marks the run. The table and the rank
 * read marked runs that are verified and shown. Days are stored as YYYY-MM-DD text, so comparing
 * them as text compares them in time.
 */
#include "daily_store.h"

#include "board_clock.h"
#include "daily_day.h"
#include "player_name.h"
#include "store_rows.h"
#include "take_turns.h"

namespace {

// The day's runs on its table: verified and shown.
const std::string DailyRuns = std::string("FROM runs r JOIN players p ON p.id = r.player_id "
                                          "WHERE r.daily = ? AND r.status = 'verified' AND ") +
                              ShownRun;

// The day's runs ahead of a score and id, as the table orders them.
int64_t RunsAhead(Database &db, const std::string &day, int64_t score, int64_t id) {
    // A higher score is ahead, and of equal scores the lower id. With runs 900 (id 4), 900 (id 7)
    // and 800 (id 2), one run is ahead of id 7 and two are ahead of id 2. COUNT gives a row even
    // when nothing matches, so the first cell exists.
    return Integer(
        db.Run("SELECT COUNT(*) " + DailyRuns + " AND (r.score > ? OR (r.score = ? AND r.id < ?))",
               {SqlParam::Text(day), SqlParam::Integer(score), SqlParam::Integer(score),
                SqlParam::Integer(id)})[0][0]);
}

} // namespace

namespace {

// The day's attempt that holds the player, their folded name or their key:
// its attempt, start and player.
std::vector<SqlRow> AttemptHolding(Database &db, const std::string &day, int64_t playerId,
                                   const std::string &folded, const std::string &keyHash) {
    // The name may match one attempt and the key another; the earliest start then wins. The keys
    // in daily_keys count as well as the one the attempt was started with.
    return db.Run("SELECT attempt, started_at, player_id FROM daily_attempts WHERE day = ? "
                  "AND (player_id = ? OR folded_name = ? OR key_hash = ? OR player_id IN "
                  "(SELECT player_id FROM daily_keys WHERE day = ? AND key_hash = ?)) "
                  "ORDER BY started_at LIMIT 1",
                  {SqlParam::Text(day), SqlParam::Integer(playerId), SqlParam::Text(folded),
                   SqlParam::Text(keyHash), SqlParam::Text(day), SqlParam::Text(keyHash)});
}

} // namespace

// Notes the keys of the player's devices beside their attempts of days still open, so that
// AttemptHolding finds the attempt by any of these keys, whatever later becomes of the device's
// row. `devices` is a condition on `d` that becomes part of the statement; it can have no `?` of
// its own, as just two values are bound.
void KeepDailyKeys(Database &database, int64_t playerId, const std::string &devices) {
    database.Run("INSERT INTO daily_keys (day, key_hash, player_id) SELECT a.day, d.key_hash, "
                 "a.player_id FROM daily_attempts a JOIN devices d ON d.player_id = a.player_id "
                 "WHERE a.player_id = ? AND a.day >= ? AND " +
                     devices + " ON CONFLICT DO NOTHING",
                 {SqlParam::Integer(playerId),
                  SqlParam::Text(DayOf(BoardNow(database) - DailyGraceSeconds))});
}

DailyStore::DailyStart DailyStore::StartDaily(const Player &player, const std::string &attempt,
                                              int64_t now, uint32_t drawn,
                                              const std::string &address, int perAddress) {
    // Seed, count and attempt are settled under one write transaction. Any return before Commit
    // rolls all of it back.
    WriteTransaction transaction(db_);
    DailyStart start;
    start.day = DayOf(now);
    const std::string folded = FoldedPlayerName(player.name);
    if (perAddress > 0) {
        // Starts from one address at once take turns, so that the count
        // below holds.
        TakeTurns(db_, "daily " + address);
    }
    // The first board process to ask draws the day's seed; every other reads it.
    db_.Run("INSERT INTO daily_seeds (day, seed) VALUES (?, ?) ON CONFLICT DO NOTHING",
            {SqlParam::Text(start.day), SqlParam::Integer(drawn)});
    // Read back and not taken from `drawn`, because the insert does nothing when the day already
    // has a seed.
    start.seed = static_cast<uint32_t>(Integer(
        db_.Run("SELECT seed FROM daily_seeds WHERE day = ?", {SqlParam::Text(start.day)})[0][0]));
    // Looked up before the address is counted, so that a player who already started gets their
    // answer even from an address that is full.
    auto held = AttemptHolding(db_, start.day, player.id, folded, player.keyHash);
    if (held.empty() && perAddress > 0 &&
        Integer(db_.Run("SELECT COUNT(*) FROM daily_attempts WHERE day = ? AND started_from = ?",
                        {SqlParam::Text(start.day), SqlParam::Text(address)})[0][0]) >=
            perAddress) {
        // Left without Commit, yet no seed is lost: a count that reached the cap means earlier
        // starts today, and they stored the seed.
        start.kind = DailyStart::Kind::TooManyFromAddress;
        return start;
    }
    if (held.empty()) {
        // Two starts of one name or key at once: the unique indexes let one in.
        db_.Run("INSERT INTO daily_attempts (day, player_id, folded_name, key_hash, attempt, "
                "started_at, started_from) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING",
                {SqlParam::Text(start.day), SqlParam::Integer(player.id), SqlParam::Text(folded),
                 SqlParam::Text(player.keyHash), SqlParam::Text(attempt), SqlParam::Integer(now),
                 SqlParam::Text(address)});
        // Read again because the insert may have met a conflict and done nothing. The row found is
        // then the other start's, and the comparison below tells the two apart.
        held = AttemptHolding(db_, start.day, player.id, folded, player.keyHash);
    }
    transaction.Commit();
    // Asking again after a lost answer is the same attempt; anything else is another.
    const bool same = held[0][0] == attempt && Integer(held[0][2]) == player.id;
    start.kind = same ? DailyStart::Kind::Started : DailyStart::Kind::OtherAttempt;
    // The start of the attempt that holds the day, which for OtherAttempt is not `now`.
    start.startedAt = Integer(held[0][1]);
    return start;
}

// Opens no transaction itself: the caller's must span the two updates, or a failure between them
// would leave the attempt's slot taken by a run that has no day.
std::optional<std::string> DailyStore::MarkDailyRun(int64_t playerId, int64_t runId, uint32_t seed,
                                                    int64_t frames, int64_t now) {
    // 60 frames a second.
    const int64_t playSeconds = frames / 60 + 1;
    // Today, and within the grace yesterday too.
    const auto openDay = [&] {
        // The two days are the same except in the first ten minutes after midnight: at 00:05, ten
        // minutes back is 23:55 of yesterday. For the time, 3630 frames give 60 + 1 = 61 seconds
        // of play, so with the slack of 900 the attempt may have started at most 961 seconds ago.
        return db_.Run(
            "SELECT a.day FROM daily_attempts a JOIN daily_seeds s ON s.day = a.day "
            "WHERE a.player_id = ? AND s.seed = ? AND a.run_id IS NULL AND a.day IN (?, ?) "
            "AND a.started_at >= ?",
            {SqlParam::Integer(playerId), SqlParam::Integer(seed), SqlParam::Text(DayOf(now)),
             SqlParam::Text(DayOf(now - DailyGraceSeconds)),
             SqlParam::Integer(now - playSeconds - DailySlackSeconds)});
    };
    const auto days = openDay();
    if (days.empty()) {
        return std::nullopt;
    }
    const std::string day = days[0][0].value_or("");
    // The slot is taken in the statement that finds it free: of runs sent at
    // once, one takes it (PostgreSQL's others wait for its row, then find it
    // taken).
    if (db_.Run("UPDATE daily_attempts SET run_id = ? WHERE day = ? AND player_id = ? "
                "AND run_id IS NULL RETURNING day",
                {SqlParam::Integer(runId), SqlParam::Text(day), SqlParam::Integer(playerId)})
            .empty()) {
        // Another run took the slot after the query above saw it free; this one stays an ordinary
        // run.
        return std::nullopt;
    }
    // Played on a seed the board handed out for it: live, as a seed's run is.
    db_.Run("UPDATE runs SET daily = ?, live = 1 WHERE id = ?",
            {SqlParam::Text(day), SqlParam::Integer(runId)});
    return day;
}

// Looks at neither the day nor the time since the start, so true means only that it is worth
// trying; MarkDailyRun decides.
bool DailyStore::MayBeDailyRun(int64_t playerId, uint32_t seed) {
    return !db_.Run("SELECT 1 FROM daily_attempts a JOIN daily_seeds s ON s.day = a.day "
                    "WHERE a.player_id = ? AND s.seed = ? AND a.run_id IS NULL LIMIT 1",
                    {SqlParam::Integer(playerId), SqlParam::Integer(seed)})
                .empty();
}

DailyStore::DailyTable DailyStore::DailyPage(const std::string &day, int64_t limit,
                                             std::optional<std::pair<int64_t, int64_t>> after) {
    DailyTable table;
    const auto seed = db_.Run("SELECT seed FROM daily_seeds WHERE day = ?", {SqlParam::Text(day)});
    if (!seed.empty()) {
        table.seed = static_cast<uint32_t>(Integer(seed[0][0]));
    }
    // Counts everyone who started the day, with or without a run on the table, so it can exceed
    // the number of runs.
    table.players = Integer(
        db_.Run("SELECT COUNT(*) FROM daily_attempts WHERE day = ?", {SqlParam::Text(day)})[0][0]);
    std::string sql = std::string("SELECT ") + RunColumns + " " + DailyRuns;
    // Values are bound by position: the day first, then the cursor's three, the limit last, as
    // their `?` stand in the statement.
    std::vector<SqlParam> params = {SqlParam::Text(day)};
    if (after) {
        // The reverse of RunsAhead, in the order of the ORDER BY below: if the two differed, pages
        // would skip or repeat runs.
        sql += " AND (r.score < ? OR (r.score = ? AND r.id > ?))";
        params.insert(params.end(),
                      {SqlParam::Integer(after->first), SqlParam::Integer(after->first),
                       SqlParam::Integer(after->second)});
        // RunsAhead counts ids below the one given, so id + 1 makes it count the cursor's run too.
        // If that run was 50th, it finds 50, and this page starts at 51.
        table.firstRank = RunsAhead(db_, day, after->first, after->second + 1) + 1;
    }
    sql += " ORDER BY r.score DESC, r.id LIMIT ?";
    params.push_back(SqlParam::Integer(limit));
    for (const SqlRow &row : db_.Run(sql, params)) {
        table.runs.push_back(ReadRun(row));
    }
    return table;
}

// RunsAhead does not ask whether the run itself is on the table, so these checks stand in for the
// conditions of DailyRuns.
std::optional<int64_t> DailyStore::DailyRank(const StoredRun &run) {
    if (!run.daily || run.status != "verified" || run.hidden || run.restricted) {
        return std::nullopt;
    }
    return RunsAhead(db_, *run.daily, run.score.value_or(0), run.id) + 1;
}

// At 00:05 yesterday's seed is still in play, at 00:15 no longer.
bool DailyStore::IsSeedOfDayInPlay(uint32_t seed, int64_t now) {
    return !db_.Run("SELECT day FROM daily_seeds WHERE seed = ? AND day >= ?",
                    {SqlParam::Integer(seed), SqlParam::Text(DayOf(now - DailyGraceSeconds))})
                .empty();
}

// The left join keeps a day that has a seed but no attempts. Counting a.player_id gives 0 for it,
// where COUNT(*) would give 1.
std::vector<DailyStore::DailyDay> DailyStore::DailyDays(int64_t limit) {
    std::vector<DailyDay> days;
    for (const SqlRow &row : db_.Run("SELECT s.day, COUNT(a.player_id) FROM daily_seeds s "
                                     "LEFT JOIN daily_attempts a ON a.day = s.day GROUP BY s.day "
                                     "ORDER BY s.day DESC LIMIT ?",
                                     {SqlParam::Integer(limit)})) {
        days.push_back({row[0].value_or(""), Integer(row[1])});
    }
    return days;
}
