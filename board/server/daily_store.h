// The daily run: one seed a UTC day for everyone, one attempt a name and a
// key, and the day's table of verified daily runs. Every call throws
// DatabaseError when the database fails.
#pragma once

#include "board_records.h"
#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class DailyStore {
  public:
    explicit DailyStore(Database &database) : db_(database) {}

    // `now` is the board's clock (BoardNow). The day's seed is drawn once,
    // by whichever board process asks first; `drawn` is this process's
    // candidate.
    struct DailyStart {
        enum class Kind { Started, OtherAttempt, TooManyFromAddress } kind = Kind::Started;
        std::string day;
        uint32_t seed = 0;
        // The start of the day's attempt of the name or key (OtherAttempt).
        int64_t startedAt = 0;
    };
    // The day's one attempt of the player's folded name and of their key,
    // whoever held either before; `address` (AddressKey) starts the day's
    // run for `perAddress` names at most (0: no limit).
    DailyStart StartDaily(const Player &player, const std::string &attempt, int64_t now,
                          uint32_t drawn, const std::string &address = "", int perAddress = 0);
    // The run, of `frames` frames, becomes the player's daily run, and live,
    // when its seed is that of a day they started, it comes before that
    // day's end and grace and within its play and DailySlackSeconds of the
    // start, and no other run of theirs was the day's; the day, if so.
    // Within the transaction open, if one is.
    std::optional<std::string> MarkDailyRun(int64_t playerId, int64_t runId, uint32_t seed,
                                            int64_t frames, int64_t now);
    // The player holds a day's attempt on `seed` with no run yet: a run of
    // theirs may become a daily run (read before the write lock is taken).
    bool MayBeDailyRun(int64_t playerId, uint32_t seed);
    struct DailyTable {
        std::optional<uint32_t> seed;
        int64_t players = 0;
        // Verified daily runs after the cursor, highest first; `firstRank`
        // is the first's place on the day.
        std::vector<StoredRun> runs;
        int64_t firstRank = 1;
    };
    // `after`: the score and id of the last run of the page before, if any.
    DailyTable DailyPage(const std::string &day, int64_t limit,
                         std::optional<std::pair<int64_t, int64_t>> after);
    // The run's place on its day's table, once it is verified and daily.
    std::optional<int64_t> DailyRank(const StoredRun &run);
    struct DailyDay {
        std::string day;
        int64_t players = 0;
    };
    // The days whose seed was drawn, the latest first, at most `limit`.
    std::vector<DailyDay> DailyDays(int64_t limit);
    // The seed is that of a day whose runs may still be sent at `now` (the
    // day or its grace): runs from it keep it and their replays hidden.
    bool IsSeedOfDayInPlay(uint32_t seed, int64_t now);

  private:
    Database &db_;
};
