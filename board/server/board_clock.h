// The board's clock for the daily run: the database's, so that board
// processes on several machines agree on the day.
#pragma once

#include "database.h"

#include <cstdint>

// Seconds since 1970. For tests only, ZEKU_BOARD_TEST_CLOCK_OFFSET (whole
// seconds, read at the first call) moves this process's clock, so that a
// test can send a run from a day that is over; a board in service never
// sets it.
int64_t BoardNow(Database &database);
