// What the board keeps no longer: the replays of runs refused long ago,
// expired seeds and link codes, and the claims, bytes and wrong codes no
// limit counts any more. Every call throws DatabaseError when the database
// fails.
#pragma once

#include "database.h"

#include <cstdint>

class SweepStore {
  public:
    explicit SweepStore(Database &database) : db_(database) {}

    struct Swept {
        int64_t replays = 0, seeds = 0;
    };
    // Removes the replays of runs refused over `keepRefusedSeconds` ago
    // (their rows and reasons stay) and every expired seed.
    Swept Sweep(int64_t keepRefusedSeconds);
    // Link codes run out and wrong codes older than their window: neither
    // counts any more. How many rows went.
    int64_t SweepCodes();

  private:
    Database &db_;
};
