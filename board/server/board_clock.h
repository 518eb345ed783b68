// The board's clock for the daily run: the database's, so that board
// processes on several machines agree on the day.
#pragma once

#include "database.h"

#include <cstdint>

// Seconds since 1970: {NOW}, which tests may move (ZEKU_BOARD_CLOCK_OFFSET)
// to send a run from a day that is over.
int64_t BoardNow(Database &database);
