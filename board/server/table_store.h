// The tables the pages read: the board, the fastest clears, and a player's
// page with their runs. Every call throws DatabaseError when the database
// fails.
#pragma once

#include "board_records.h"
#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A player's daily run in their history.
struct DailyResult {
    std::string day;
    // None while the run is off the day's table (hidden, or its name restricted).
    std::optional<int64_t> rank;
    int64_t score = 0;
};

// What a player's page shows (player_page_store.cpp).
struct PlayerPage {
    Player player;
    int64_t claimedAt = 0;
    std::optional<StoredRun> best, fastestClear;
    // Verified runs, and the UTC days they were sent on.
    int64_t runs = 0, days = 0;
    // Every day the player has a verified daily run of, the earliest first.
    std::vector<std::string> dailyDays;
    // The daily results since `since`, the earliest first.
    std::vector<DailyResult> recentDaily;
};

class TableStore {
  public:
    explicit TableStore(Database &database) : db_(database) {}

    // Each player's best verified run, highest score first, the earlier first
    // on a tie.
    std::vector<StoredRun> BoardPage(int64_t limit, int64_t offset);
    // The page after the row of `score` and run `runId` in that order: read
    // from the index where that row is, however deep.
    std::vector<StoredRun> BoardPageAfter(int64_t limit, int64_t score, int64_t runId);
    // The run's place on the board, when it is its player's best and shown:
    // the shown rows ahead of it, read from the index up to its own.
    std::optional<int64_t> BoardRank(const StoredRun &run);

    // The player's page (player_page_store.cpp): daily results of days from
    // `since` ("2026-12-15") on.
    std::optional<PlayerPage> PlayerPageOf(const std::string &name, const std::string &since);
    // The player's runs, newest first, those before run `beforeId` when given.
    std::vector<StoredRun> PlayerRuns(int64_t playerId, int64_t limit,
                                      std::optional<int64_t> beforeId);
    // Each player's fastest verified clear, fewest frames first, the earlier
    // on a tie, from the `offset`th; `after`: the frames and id of the last
    // row of the page before.
    std::vector<StoredRun> FastestClears(int64_t limit, int64_t offset,
                                         std::optional<std::pair<int64_t, int64_t>> after);
    // The day's verified clears so ordered (each player has one daily run a
    // day); `firstRank` set to the first's place.
    std::vector<StoredRun> DailyFastestClears(const std::string &day, int64_t limit,
                                              std::optional<std::pair<int64_t, int64_t>> after,
                                              int64_t &firstRank);

  private:
    Database &db_;
};
