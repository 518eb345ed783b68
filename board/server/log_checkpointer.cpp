#include "log_checkpointer.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr std::chrono::milliseconds RetryAfterFailure{1000};

} // namespace

LogCheckpointer::LogCheckpointer(std::string path, LogLimits limits)
    : path_(std::move(path)), limits_(limits), thread_([this] { return Round(); }) {}

bool LogCheckpointer::LogFileIsLong() const {
    struct stat file {};
    return stat((path_ + "-wal").c_str(), &file) == 0 && file.st_size > limits_.keptFileBytes;
}

std::chrono::milliseconds LogCheckpointer::Round() {
    try {
        if (!database_) {
            database_ = std::make_unique<SqliteDatabase>(path_, LogCheckpoints::ByCheckpointer);
        }
        const SqliteDatabase::LogFrames log = database_->CopyLogBack();
        if (!log.counted) {
            // Another board process on the same file is copying it back.
            return limits_.copyEvery;
        }
        const bool quiet = log.written == lastWritten_ && log.written == log.copied;
        if (quiet && LogFileIsLong()) {
            database_->EmptyLog();
        } else if (!quiet && log.written > limits_.restartAfterFrames) {
            // What was written during that copy is copied too, so that the
            // restart holds the writers back as briefly as it can. One that
            // finds readers in the log gives up, and is tried again at the
            // next round.
            database_->CopyLogBack();
            database_->RestartLog();
        }
        lastWritten_ = log.written;
        failing_ = false;
        return limits_.copyEvery;
    } catch (const DatabaseError &error) {
        // Said once, not every round; the next round tries again.
        if (!failing_) {
            std::fprintf(stderr, "zeku-board: copying the log back: %s\n", error.what());
        }
        failing_ = true;
        database_.reset();
        return RetryAfterFailure;
    }
}
