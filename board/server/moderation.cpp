/*
 * Writes the operator's restrictions and hidden runs to the database, each change in one
 * transaction with its log entry, so neither is stored without the other. Log opens no transaction
 * of its own and relies on the caller's. Hiding and showing share SetHidden, which also recounts
 * the player's standings; restricting a name changes no run, only a row kept under the folded
 * name.
 */
#include "moderation.h"

#include "player_name.h"
#include "store_rows.h"

namespace {

constexpr size_t LongestReason = 200;

void Log(Database &database, const std::string &action, const std::string &target,
         const std::string &reason) {
    database.Run("INSERT INTO moderation_log (at, action, target, reason) VALUES ({NOW}, ?, ?, ?)",
                 {SqlParam::Text(action), SqlParam::Text(target), SqlParam::Text(reason)});
}

// Sets the run's hidden reason (a hidden run's is replaced), or shows it
// again (none); false for no such run, or showing one not hidden.
bool SetHidden(Database &database, int64_t runId, const SqlParam &reason, const char *action) {
    WriteTransaction transaction(database);
    // Showing adds a test for a hidden run, so showing one already shown matches no row. Hiding
    // has no such test, which lets a second hide replace the reason. RETURNING gives the player
    // whose standings must be recounted.
    const auto rows =
        database.Run(std::string("UPDATE runs SET hidden = ? WHERE id = ?") +
                         (reason.kind == SqlParam::Kind::Null ? " AND hidden IS NOT NULL" : "") +
                         " RETURNING player_id",
                     {reason, SqlParam::Integer(runId)});
    if (rows.empty()) {
        return false;
    }
    // The player's best run that is shown takes the board's place.
    RecountBestRun(database, Integer(rows[0][0]), "hidden IS NULL");
    // Both recounts come after the UPDATE, so they see the run's new state, and before the commit,
    // so the standings change together with it.
    RecountFastestClear(database, Integer(rows[0][0]));
    Log(database, action, std::to_string(runId), reason.text);
    transaction.Commit();
    return true;
}

} // namespace

bool IsModerationReason(const std::string &reason) {
    if (reason.empty() || reason.size() > LongestReason) {
        return false;
    }
    for (const char c : reason) {
        // Bytes outside ASCII are refused whether char is signed (they are below ' ') or unsigned
        // (above '~'). Line breaks are refused too, which keeps a log entry on one line.
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

Moderated RestrictName(Database &database, const std::string &name, const std::string &reason) {
    const std::string folded = FoldedPlayerName(name);
    WriteTransaction transaction(database);
    // Restricting a name again replaces its reason and time instead of failing on the conflict;
    // the log keeps an entry for both.
    database.Run("INSERT INTO restricted_names (folded_name, reason, restricted_at) "
                 "VALUES (?, ?, {NOW}) ON CONFLICT (folded_name) DO UPDATE SET reason = "
                 "excluded.reason, restricted_at = excluded.restricted_at",
                 {SqlParam::Text(folded), SqlParam::Text(reason)});
    Log(database, "restrict", folded, reason);
    // Whether someone holds the name changes the answer, not the restriction, which is stored
    // either way.
    const bool held =
        !database.Run("SELECT id FROM players WHERE folded_name = ?", {SqlParam::Text(folded)})
             .empty();
    transaction.Commit();
    return held ? Moderated::Done : Moderated::DoneUnheld;
}

Moderated UnrestrictName(Database &database, const std::string &name) {
    const std::string folded = FoldedPlayerName(name);
    WriteTransaction transaction(database);
    // RETURNING shows whether a row was deleted. With none, the return comes before Log, so
    // lifting a restriction that was not there leaves no entry.
    if (database
            .Run("DELETE FROM restricted_names WHERE folded_name = ? RETURNING folded_name",
                 {SqlParam::Text(folded)})
            .empty()) {
        return Moderated::NotFound;
    }
    Log(database, "unrestrict", folded, "");
    transaction.Commit();
    return Moderated::Done;
}

Moderated HideRun(Database &database, int64_t runId, const std::string &reason) {
    return SetHidden(database, runId, SqlParam::Text(reason), "hide-run") ? Moderated::Done
                                                                          : Moderated::NotFound;
}

Moderated ShowRun(Database &database, int64_t runId) {
    return SetHidden(database, runId, SqlParam::Null(), "show-run") ? Moderated::Done
                                                                    : Moderated::NotFound;
}

std::vector<ModerationEntry> ModerationLog(Database &database) {
    std::vector<ModerationEntry> entries;
    for (const SqlRow &row :
         database.Run("SELECT at, action, target, reason FROM moderation_log ORDER BY id", {})) {
        entries.push_back(
            {Integer(row[0]), row[1].value_or(""), row[2].value_or(""), row[3].value_or("")});
    }
    return entries;
}
