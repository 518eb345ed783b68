/*
 * Deletes or empties rows that have outlived their use. Sweep clears old refused replays in
 * batches, each in its own transaction, then removes expired seeds and outdated limit records with
 * single statements; SweepCodes does the same for link codes and wrong codes. A failure part way
 * leaves the batches already committed in place.
 */
#include "sweep_store.h"

#include "board_clock.h"
#include "daily_day.h"

#include "player_store.h"
#include "store_rows.h"

SweepStore::Swept SweepStore::Sweep(int64_t keepRefusedSeconds) {
    // A few hundred at a time, so that no transaction holds the board long.
    constexpr int64_t Batch = 500;
    Swept swept;
    for (;;) {
        WriteTransaction transaction(db_);
        // The length is read now because the update below empties the replay.
        const auto refused =
            db_.Run("SELECT id, player_id, LENGTH(replay) FROM runs WHERE status = 'refused' "
                    "AND replay_removed = 0 AND verified_at < {NOW} - ? LIMIT ?",
                    {SqlParam::Integer(keepRefusedSeconds), SqlParam::Integer(Batch)});
        for (const SqlRow &run : refused) {
            // Another board process sweeping at once removes each replay once.
            if (db_.Run("UPDATE runs SET replay = ?, replay_removed = 1 "
                        "WHERE id = ? AND replay_removed = 0 RETURNING id",
                        {SqlParam::Blob(""), SqlParam::Integer(Integer(run[0]))})
                    .empty()) {
                // Going on to the subtraction would take the same bytes off the player twice.
                continue;
            }
            db_.Run("UPDATE players SET stored_bytes = stored_bytes - ? WHERE id = ?",
                    {SqlParam::Integer(Integer(run[2])), SqlParam::Integer(Integer(run[1]))});
            ++swept.replays;
        }
        transaction.Commit();
        // Cleared rows no longer match the SELECT, so each pass meets new ones: 1200 rows go as
        // 500, 500 and 200, and the short batch ends the loop.
        if (static_cast<int64_t>(refused.size()) < Batch) {
            break;
        }
    }
    swept.seeds = static_cast<int64_t>(
        db_.RunWrite("DELETE FROM seeds WHERE expires_at < {NOW} RETURNING player_id", {}).size());
    // Claims, bytes and the keys of days no limit counts any more.
    db_.RunWrite("DELETE FROM name_claims WHERE claimed_at <= {NOW} - 86400", {});
    db_.RunWrite("DELETE FROM address_bytes WHERE day < {NOW} / 86400", {});
    // Going back by the grace keeps a day's keys until DailyGraceSeconds after that day has ended.
    db_.RunWrite("DELETE FROM daily_keys WHERE day < ?",
                 {SqlParam::Text(DayOf(BoardNow(db_) - DailyGraceSeconds))});
    return swept;
}

int64_t SweepStore::SweepCodes() {
    // RETURNING gives one row for each row deleted, so the result's size is the count.
    const auto codes =
        db_.RunWrite("DELETE FROM link_codes WHERE expires_at < {NOW} RETURNING player_id", {});
    const auto misses =
        db_.RunWrite("DELETE FROM code_misses WHERE missed_at <= {NOW} - ? RETURNING missed_at",
                     {SqlParam::Integer(MissWindowSeconds)});
    return static_cast<int64_t>(codes.size() + misses.size());
}
