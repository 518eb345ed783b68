// SQLite's write-ahead log copied back into the database by a thread of the
// board process, rather than by whichever request or verifier commits past
// 1,000 pages: that one waited for the copy and its two syncs, some
// milliseconds, before it went on (docs/performance.md has the runs a second
// either way). Under a steady load no moment comes when no reader is in the log, so it would never
// be used again from its start: once it is long, the checkpointer makes one,
// holding every writer back for some milliseconds. Its file, kept at its
// largest meanwhile, is cut to nothing once the board is quiet.
#pragma once

#include "repeating_thread.h"
#include "sqlite_database.h"

#include <chrono>
#include <memory>
#include <string>

struct LogLimits {
    // Some 1 GB of 4 KB pages, written in some 7 s at the benchmark's full load.
    int64_t restartAfterFrames = 256 * 1024;
    int64_t keptFileBytes = SqliteDatabase::KeptLogBytes;
    std::chrono::milliseconds copyEvery{50};
};

class LogCheckpointer {
  public:
    // The board's other connections to the file at `path` are opened with
    // LogCheckpoints::ByCheckpointer.
    explicit LogCheckpointer(std::string path, LogLimits limits = {});

  private:
    std::chrono::milliseconds Round();
    bool LogFileIsLong() const;

    std::string path_;
    LogLimits limits_;
    std::unique_ptr<SqliteDatabase> database_;
    int64_t lastWritten_ = -1;
    bool failing_ = false;
    // Last, so that it stops before what its rounds use goes.
    RepeatingThread thread_;
};
