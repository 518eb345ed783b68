// Reading the rows of the board's tables, shared by the board's stores.
#pragma once

#include "board_records.h"
#include "database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A column's integer; 0 for NULL.
int64_t Integer(const std::optional<std::string> &value);
std::optional<int64_t> OptionalInteger(const std::optional<std::string> &value);

// The columns of runs r joined to players p that ReadRun reads, in its order.
extern const char *const RunColumns;
StoredRun ReadRun(const SqlRow &row);
std::vector<StoredRun> ReadRuns(const std::vector<SqlRow> &rows);
// The run of r, its player p, is on the tables: neither hidden nor of a
// restricted name.
extern const char *const ShownRun;

// The keys of the player's devices that meet `devices` (over the devices
// table's columns, d) are about to leave the name: each keeps the attempts of
// the days still open that the name started (daily_store.cpp).
void KeepDailyKeys(Database &database, int64_t playerId, const std::string &devices);

// The player's best run on the board counted again from their verified runs,
// those that meet `condition` (over the runs table's columns) if given.
void RecountBestRun(Database &database, int64_t playerId, const std::string &condition = "");
// The player's fastest clear on the board counted again from their verified
// clears that are shown.
void RecountFastestClear(Database &database, int64_t playerId);
