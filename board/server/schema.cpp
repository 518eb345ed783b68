#include "schema.h"

#include "migration_steps.h"

#include <string>
#include <vector>

namespace {

// Each migration's statements, in order; a published one never changes: a
// change of schema is a new migration.
const std::vector<std::vector<const char *>> Migrations = {
    {
        "CREATE TABLE players (id {ID}, name TEXT NOT NULL UNIQUE, key_hash TEXT NOT NULL UNIQUE, "
        "created_at BIGINT NOT NULL)",
        // A run waits with status 'pending' until a verifier holding its
        // lease writes 'verified' or 'refused'; a lease that runs out lets
        // another verifier take it.
        "CREATE TABLE runs (id {ID}, player_id BIGINT NOT NULL, digest TEXT NOT NULL UNIQUE, "
        "replay {BLOB} NOT NULL, seed BIGINT NOT NULL, live INTEGER NOT NULL DEFAULT 0, "
        "status TEXT NOT NULL DEFAULT 'pending', score INTEGER, outcome TEXT, frames INTEGER, "
        "error TEXT, error_frame BIGINT, submitted_at BIGINT NOT NULL, verified_at BIGINT, "
        "lease_token TEXT, lease_until BIGINT NOT NULL DEFAULT 0, "
        "attempts INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX runs_queue ON runs (id) WHERE status = 'pending'",
        "CREATE INDEX runs_of_player ON runs (player_id, status)",
        // Each player's best verified run, kept as runs are verified, so that
        // a page of the board reads a few rows of an index.
        "CREATE TABLE best_runs (player_id BIGINT PRIMARY KEY, run_id BIGINT NOT NULL, "
        "score INTEGER NOT NULL)",
        "CREATE INDEX best_runs_order ON best_runs (score DESC, run_id)",
        "CREATE TABLE seeds (player_id BIGINT NOT NULL, seed BIGINT NOT NULL, "
        "expires_at BIGINT NOT NULL, used INTEGER NOT NULL DEFAULT 0, "
        "PRIMARY KEY (player_id, seed))",
    },
    {
        // A run is stored once whoever sends it (its identity: version, seed
        // and pads), a name once however it is spelt (its folded form); the
        // values of the rows already stored are filled in by
        // FillFairPlayColumns.
        "ALTER TABLE players ADD COLUMN folded_name TEXT",
        "ALTER TABLE runs ADD COLUMN identity TEXT",
        "CREATE INDEX runs_identity ON runs (identity)",
        // The daily run: one seed a UTC day, one attempt a player, and the
        // day each daily run counts for.
        "ALTER TABLE runs ADD COLUMN daily TEXT",
        "CREATE INDEX runs_of_day ON runs (daily, score DESC, id) WHERE daily IS NOT NULL",
        "CREATE TABLE daily_seeds (day TEXT PRIMARY KEY, seed BIGINT NOT NULL)",
        "CREATE INDEX daily_seeds_seed ON daily_seeds (seed)",
        "CREATE TABLE daily_attempts (day TEXT NOT NULL, player_id BIGINT NOT NULL, "
        "attempt TEXT NOT NULL, started_at BIGINT NOT NULL, run_id BIGINT, "
        "PRIMARY KEY (day, player_id))",
    },
    {
        // One holder a folded name: two claims of names that fold alike at
        // once cannot both win (the older of two such names holds none).
        "CREATE UNIQUE INDEX players_folded_name ON players (folded_name)",
        // Where each name was claimed from (an IPv4 address or an IPv6 /64),
        // so that one address claims a few names a day, not thousands.
        "ALTER TABLE players ADD COLUMN claimed_from TEXT",
        "CREATE INDEX players_claimed_from ON players (claimed_from, created_at)",
        // The bytes of replay each player keeps on the board, kept as runs
        // come and go, so that the limit is checked without summing.
        "ALTER TABLE players ADD COLUMN stored_bytes BIGINT NOT NULL DEFAULT 0",
        "UPDATE players SET stored_bytes = COALESCE((SELECT SUM(LENGTH(replay)) FROM runs "
        "WHERE runs.player_id = players.id), 0)",
        // The queue goes by turns: a player's next run takes the turn after
        // their last one waiting, or the queue's current turn, whichever is
        // later, so that one player's many runs never push another's back.
        "ALTER TABLE runs ADD COLUMN turn BIGINT NOT NULL DEFAULT 0",
        "DROP INDEX runs_queue",
        "CREATE INDEX runs_queue ON runs (turn, id) WHERE status = 'pending'",
        // A refused run keeps its row and reason; its replay goes after a while.
        "ALTER TABLE runs ADD COLUMN replay_removed INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX runs_refused_kept ON runs (verified_at) "
        "WHERE status = 'refused' AND replay_removed = 0",
        "CREATE INDEX seeds_expiry ON seeds (expires_at)",
    },
    {
        // A run's holder is the earliest run of its identity: read from the
        // index in order. On the identity alone, PostgreSQL's plan for any
        // identity could walk every run by id instead.
        "DROP INDEX runs_identity",
        "CREATE INDEX runs_identity ON runs (identity, id)",
    },
    // PostgreSQL's queue moves to a table of its own (RunMigrationStep);
    // SQLite's stays in the runs table.
    {},
    {
        // A day's attempt belongs to the folded name and to the key that
        // started it, whatever becomes of the player: one attempt each. Where
        // it was started from, so that one address starts a few names a day.
        "ALTER TABLE daily_attempts ADD COLUMN folded_name TEXT",
        "ALTER TABLE daily_attempts ADD COLUMN key_hash TEXT",
        "ALTER TABLE daily_attempts ADD COLUMN started_from TEXT",
        "UPDATE daily_attempts SET folded_name = (SELECT folded_name FROM players "
        "WHERE players.id = daily_attempts.player_id), key_hash = (SELECT key_hash FROM players "
        "WHERE players.id = daily_attempts.player_id)",
        "CREATE UNIQUE INDEX daily_attempts_of_name ON daily_attempts (day, folded_name)",
        "CREATE UNIQUE INDEX daily_attempts_of_key ON daily_attempts (day, key_hash)",
        "CREATE INDEX daily_attempts_from ON daily_attempts (day, started_from)",
        // Names claimed from each address, kept 24 hours whether or not the
        // name is still held: a name taken off frees no claim.
        "CREATE TABLE name_claims (claimed_from TEXT NOT NULL, claimed_at BIGINT NOT NULL)",
        "CREATE INDEX name_claims_from ON name_claims (claimed_from, claimed_at)",
        "INSERT INTO name_claims (claimed_from, claimed_at) SELECT claimed_from, created_at "
        "FROM players WHERE claimed_from IS NOT NULL AND created_at > {NOW} - 86400",
        "DROP INDEX players_claimed_from",
        // Replay bytes received from each address on each day ({NOW} / 86400),
        // across all its names.
        "CREATE TABLE address_bytes (address TEXT NOT NULL, day BIGINT NOT NULL, "
        "bytes BIGINT NOT NULL, PRIMARY KEY (address, day))",
        // SQLite's run and player ids become AUTOINCREMENT (RunMigrationStep).
    },
    {
        // The operator's moderation (moderation.h): names restricted by
        // their folded form, whoever holds them; runs hidden, with the
        // reason; and every action taken.
        "CREATE TABLE restricted_names (folded_name TEXT PRIMARY KEY, reason TEXT NOT NULL, "
        "restricted_at BIGINT NOT NULL)",
        "ALTER TABLE runs ADD COLUMN hidden TEXT",
        "CREATE TABLE moderation_log (id {ID}, at BIGINT NOT NULL, action TEXT NOT NULL, "
        "target TEXT NOT NULL, reason TEXT NOT NULL)",
    },
    {
        // What each verified run did (play_copies.h), worked out by playing
        // the runs already stored (RunMigrationStep), and the run a copy
        // repeats.
        "ALTER TABLE runs ADD COLUMN play_frame INTEGER",
        "ALTER TABLE runs ADD COLUMN play_digest BIGINT",
        "ALTER TABLE runs ADD COLUMN play_whole INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE runs ADD COLUMN copy_of BIGINT",
        // A run that moved less than ten seconds keeps its digest at a
        // checkpoint below its end (PlayCheckFrame), so that a run going on
        // from it is looked for at a few frames, not against every such run
        // of the seed.
        "ALTER TABLE runs ADD COLUMN check_frame INTEGER",
        "ALTER TABLE runs ADD COLUMN check_digest BIGINT",
        "CREATE INDEX runs_play ON runs (play_digest, id) WHERE play_digest IS NOT NULL",
        "CREATE INDEX runs_play_check ON runs (seed, check_frame, check_digest) "
        "WHERE play_whole = 1",
    },
    {
        // A name is held by up to 10 keys, one a device; the key a name was
        // claimed with becomes its first device. players.key_hash stays as
        // that first key, which no longer answers once its device is taken
        // away: devices alone say who holds a name.
        "CREATE TABLE devices (id {ID_NEVER_AGAIN}, player_id BIGINT NOT NULL, key_hash TEXT NOT "
        "NULL UNIQUE, "
        "label TEXT NOT NULL, added_at BIGINT NOT NULL, used_at BIGINT NOT NULL)",
        "CREATE INDEX devices_of_player ON devices (player_id, id)",
        "INSERT INTO devices (player_id, key_hash, label, added_at, used_at) "
        "SELECT id, key_hash, 'first device', created_at, created_at FROM players ORDER BY id",
        // A short code that brings the name to another device, good once.
        "CREATE TABLE link_codes (code_hash TEXT PRIMARY KEY, player_id BIGINT NOT NULL, "
        "expires_at BIGINT NOT NULL)",
        "CREATE INDEX link_codes_of_player ON link_codes (player_id)",
        // The hash of the name's one recovery code, when it has one.
        "ALTER TABLE players ADD COLUMN recovery_hash TEXT",
        "ALTER TABLE players ADD COLUMN recovery_made_at BIGINT",
        // Wrong link and recovery codes from each address, so that codes
        // cannot be walked.
        "CREATE TABLE code_misses (address TEXT NOT NULL, missed_at BIGINT NOT NULL)",
        "CREATE INDEX code_misses_of_address ON code_misses (address, missed_at)",
        // A player's runs newest first, and each player's fastest verified
        // clear, kept as runs are verified like the best run.
        "CREATE INDEX runs_of_player_by_id ON runs (player_id, id)",
        "CREATE TABLE best_clears (player_id BIGINT PRIMARY KEY, run_id BIGINT NOT NULL, "
        "frames INTEGER NOT NULL)",
        "CREATE INDEX best_clears_order ON best_clears (frames, run_id)",
        "INSERT INTO best_clears (player_id, run_id, frames) SELECT r.player_id, r.id, r.frames "
        "FROM runs r WHERE r.status = 'verified' AND r.outcome = 'clear' AND r.id = (SELECT "
        "f.id FROM runs f WHERE f.player_id = r.player_id AND f.status = 'verified' AND "
        "f.outcome = 'clear' AND f.hidden IS NULL ORDER BY f.frames, f.id LIMIT 1)",
    },
    {
        // The keys of devices that left a name (taken away, or gone with the
        // name) on a day it started the day's run: each still holds that
        // day's attempt, as the name does.
        "CREATE TABLE daily_keys (day TEXT NOT NULL, key_hash TEXT NOT NULL, "
        "player_id BIGINT NOT NULL, PRIMARY KEY (day, key_hash))",
    },
    {
        // A short run in which the craft never moved loses its checkpoint:
        // the short runs are played again (RunMigrationStep).
    },
};

int AppliedVersion(Database &database) {
    const auto rows = database.Run("SELECT MAX(version) FROM schema_version", {});
    return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

} // namespace

void MigrateSchema(Database &database, int upTo) {
    const int last = upTo < 0 ? static_cast<int>(Migrations.size()) : upTo;
    WriteTransaction transaction(database);
    if (database.Dialect() == SqlDialect::Postgres) {
        // Board processes starting together queue here, one migrating at a time.
        database.Run("SELECT pg_advisory_xact_lock(2022)", {});
    }
    database.Run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
    for (int version = AppliedVersion(database); version < last; ++version) {
        for (const char *statement : Migrations[static_cast<size_t>(version)]) {
            database.Run(statement, {});
        }
        RunMigrationStep(database, version + 1);
        database.Run("INSERT INTO schema_version (version) VALUES (?)",
                     {SqlParam::Integer(version + 1)});
    }
    transaction.Commit();
}
