// What the request handlers share: the database, the limits, the way to
// wake the verifiers and the write transactions of runs sent at once.
#pragma once

#include "board_store.h"
#include "rate_limit.h"

#include <functional>
#include <string>

struct BoardContext {
    std::string databaseUrl;
    RateLimit &addressLimit;
    RateLimit &playerLimit;
    int pendingCap;
    // Tells an idle verifier that a run is waiting.
    std::function<void()> wakeVerifiers;
    // How many verifiers run now: with none, the board is not healthy.
    std::function<int()> verifiersRunning;
    // Names claimed from one address a day, and replay bytes kept by one
    // player; 0: no limit.
    int namesPerAddress = 0;
    int64_t playerStorageBytes = 0;
    // Runs submitted at once share SQLite's write transactions.
    WriteGroup submissions;
    // Names that start one day's run from one address, and replay bytes one
    // address sends a UTC day; 0: no limit.
    int dailyAttemptsPerAddress = 0;
    int64_t addressBytesADay = 0;
};

// This thread's own connection, made on first use: the server's threads never
// share one.
BoardStore ThreadStore(BoardContext &context);
Database &ThreadDatabase(const BoardContext &context);
// After a failure: this thread's connection kept, out of any transaction
// left open, when the database refused a statement; dropped when the
// database is out of reach (the next use reconnects).
void RecoverThreadConnection(const DatabaseError &error);
