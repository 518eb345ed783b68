#include "migration_steps.h"

#include "play_copies.h"
#include "play_migration.h"
#include "player_name.h"
#include "replay_file.h"
#include "run_identity.h"
#include "store_rows.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Folded names for every player; of two that fold alike, the later keeps its
// name but holds no folded form, so it can claim no other.
void FillFoldedNames(Database &database) {
    std::map<std::string, std::string> holders;
    for (const SqlRow &row : database.Run("SELECT id, name FROM players ORDER BY id", {})) {
        const std::string name = row[1].value_or("");
        const std::string folded = FoldedPlayerName(name);
        const auto [holder, first] = holders.emplace(folded, name);
        if (!first) {
            std::fprintf(stderr,
                         "zeku-board: the names '%s' and '%s' look alike: '%s' keeps its name, "
                         "but can claim no other\n",
                         holder->second.c_str(), name.c_str(), name.c_str());
            continue;
        }
        database.Run("UPDATE players SET folded_name = ? WHERE id = ?",
                     {SqlParam::Text(folded), SqlParam::Integer(std::stoll(*row[0]))});
    }
    database.Run("CREATE UNIQUE INDEX players_folded ON players (folded_name)", {});
}

// The identity of every stored run. A run that another player sent first is
// a copy: refused, and off the board.
void FillRunIdentities(Database &database) {
    // identity -> the first run holding it, and its player.
    std::map<std::string, std::pair<int64_t, int64_t>> holders;
    for (const SqlRow &row :
         database.Run("SELECT id, player_id, status, replay FROM runs ORDER BY id", {})) {
        const int64_t id = std::stoll(*row[0]);
        const int64_t player = std::stoll(*row[1]);
        Replay replay;
        std::string error;
        if (!ParseReplay(row[3].value_or(""), replay, error)) {
            continue;
        }
        const std::string identity = RunIdentity(replay);
        database.Run("UPDATE runs SET identity = ? WHERE id = ?",
                     {SqlParam::Text(identity), SqlParam::Integer(id)});
        if (row[2] == "refused") {
            continue;
        }
        const auto [holder, first] = holders.emplace(identity, std::make_pair(id, player));
        if (first || holder->second.second == player) {
            continue;
        }
        const std::string reason = "a copy of run " + std::to_string(holder->second.first);
        database.Run("UPDATE runs SET status = 'refused', error = ?, error_frame = NULL, "
                     "lease_token = NULL WHERE id = ?",
                     {SqlParam::Text(reason), SqlParam::Integer(id)});
        RecountBestRun(database, player);
        std::fprintf(stderr, "zeku-board: run %lld is refused: %s\n", static_cast<long long>(id),
                     reason.c_str());
    }
}

// PostgreSQL vacuums the runs table after some thousands of changed rows,
// not a fifth of the table: until then every run verified stays in the
// queue's index as a dead entry that each lease walks past, and on a board
// of millions of runs that fifth would take hours to come.
void VacuumRunsOften(Database &database) {
    if (database.Dialect() == SqlDialect::Postgres) {
        database.Run("ALTER TABLE runs SET (autovacuum_vacuum_scale_factor = 0, "
                     "autovacuum_vacuum_threshold = 5000)",
                     {});
    }
}

// PostgreSQL's runs waiting, with their turns and leases, in a table of their
// own (queue_sql.h says why).
void QueueInTableOfItsOwn(Database &database) {
    if (database.Dialect() != SqlDialect::Postgres) {
        return;
    }
    for (const char *statement : {
             "CREATE TABLE queue (run_id BIGINT PRIMARY KEY, player_id BIGINT NOT NULL, "
             "turn BIGINT NOT NULL, lease_token TEXT, lease_until BIGINT NOT NULL DEFAULT 0, "
             "attempts INTEGER NOT NULL DEFAULT 0)",
             "CREATE INDEX queue_order ON queue (turn, run_id)",
             "CREATE INDEX queue_of_player ON queue (player_id, turn)",
             "INSERT INTO queue (run_id, player_id, turn, lease_token, lease_until, attempts) "
             "SELECT id, player_id, turn, lease_token, lease_until, attempts FROM runs "
             "WHERE status = 'pending'",
             "DROP INDEX runs_queue",
             "ALTER TABLE runs DROP COLUMN turn, DROP COLUMN lease_token, "
             "DROP COLUMN lease_until, DROP COLUMN attempts",
         }) {
        database.Run(statement, {});
    }
}

// SQLite gives a deleted row's id to the next row unless the table says
// AUTOINCREMENT, which only a new table can: the rows are copied into one,
// under the same columns and indexes (whatever other steps added).
void IdsNeverGivenAgain(Database &database, const std::string &name) {
    const std::string primaryKey = "CREATE TABLE " + name + " (id INTEGER PRIMARY KEY,";
    std::string table = database
                            .Run("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                                 {SqlParam::Text(name)})
                            .at(0)
                            .at(0)
                            .value_or("");
    if (table.rfind(primaryKey, 0) != 0) {
        throw DatabaseError("the table " + name + " is not as the board made it: " + table);
    }
    const std::string renumbered = name + "_renumbered";
    table.replace(0, primaryKey.size(),
                  "CREATE TABLE " + renumbered + " (id INTEGER PRIMARY KEY AUTOINCREMENT,");
    const auto indexes = database.Run("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                      "AND tbl_name = ? AND sql IS NOT NULL",
                                      {SqlParam::Text(name)});
    database.Run(table, {});
    database.Run("INSERT INTO " + renumbered + " SELECT * FROM " + name, {});
    database.Run("DROP TABLE " + name, {});
    database.Run("ALTER TABLE " + renumbered + " RENAME TO " + name, {});
    for (const SqlRow &index : indexes) {
        database.Run(index[0].value_or(""), {});
    }
}

} // namespace

void RunMigrationStep(Database &database, int version) {
    if (version == 2) {
        FillFoldedNames(database);
        FillRunIdentities(database);
    }
    if (version == 4) {
        VacuumRunsOften(database);
    }
    if (version == 5) {
        QueueInTableOfItsOwn(database);
    }
    if (version == 6 && database.Dialect() == SqlDialect::Sqlite) {
        // An old link to a run, or a day's attempt, never finds another's.
        IdsNeverGivenAgain(database, "runs");
        IdsNeverGivenAgain(database, "players");
    }
    if (version == 8) {
        FillPlayIdentities(database);
    }
    if (version == 11) {
        RedoShortRunCheckpoints(database);
    }
}
