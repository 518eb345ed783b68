// SQLite's log under a board whose connections leave checkpoints to its
// checkpointer: a log that keeps growing is started again from its beginning
// while the writes go on, and its file is cut once they stop.
#include "log_checkpointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How many times the log has been started again, from its file's header.
uint32_t LogRestarts(const std::string &logPath) {
    std::ifstream file(logPath, std::ios::binary);
    unsigned char header[16] = {};
    if (!file.read(reinterpret_cast<char *>(header), sizeof header)) {
        return 0;
    }
    return uint32_t{header[12]} << 24 | uint32_t{header[13]} << 16 | uint32_t{header[14]} << 8 |
           header[15];
}

long long FileBytes(const std::string &path) {
    struct stat file {};
    return stat(path.c_str(), &file) == 0 ? static_cast<long long>(file.st_size) : -1;
}

// Until `done` holds or some 30 s have passed (a sanitizer build is slow).
template <typename Done> bool Eventually(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(LogCheckpointer, StartsABusyLogAgainAndCutsTheFileOnceQuiet) {
    char path[] = "/tmp/zeku-log-checkpointer.XXXXXX";
    close(mkstemp(path));
    const std::string logPath = std::string(path) + "-wal";
    SqliteDatabase writer(path, LogCheckpoints::ByCheckpointer);
    writer.Run("CREATE TABLE rows (k INTEGER PRIMARY KEY, pad BLOB)", {});
    int written = 0;
    const auto writeOne = [&] {
        writer.Run("INSERT INTO rows VALUES (?, ?)",
                   {SqlParam::Integer(written++), SqlParam::Blob(std::string(1000, 'x'))});
    };
    {
        const LogCheckpointer checkpointer(path, {64, 64 * 1024, std::chrono::milliseconds(1)});
        const uint32_t before = LogRestarts(logPath);
        // Readers in the log, as on a busy board, so that the writer seldom
        // finds a moment to start it again by itself (it may: SQLite's own
        // restart, once a copy has caught up, passes this test too).
        std::atomic<bool> reading{true};
        std::thread reader([&] {
            SqliteDatabase connection(path, LogCheckpoints::ByCheckpointer);
            while (reading) {
                connection.Run("SELECT COUNT(*) FROM rows", {});
            }
        });
        // Each insert is a transaction of its own, a frame or two of the log.
        EXPECT_TRUE(Eventually([&] {
            writeOne();
            return LogRestarts(logPath) > before;
        })) << "the log was never started again";
        reading = false;
        reader.join();
        for (int k = 0; k < 200; ++k) {
            writeOne();
        }
        EXPECT_TRUE(Eventually([&] { return FileBytes(logPath) == 0; }))
            << "the log's file holds " << FileBytes(logPath) << " bytes";
    }
    EXPECT_EQ(writer.Run("SELECT COUNT(*) FROM rows", {})[0][0], std::to_string(written));
    std::remove(logPath.c_str());
    std::remove((std::string(path) + "-shm").c_str());
    std::remove(path);
}

} // namespace
