// What the board keeps no longer: the replays of runs refused long ago,
// expired seeds, and the claims and bytes no limit counts any more. Every
// call throws DatabaseError when the database fails.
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

  private:
    Database &db_;
};
