// Writes of many threads sharing SQLite's write transactions: each write is
// kept or undone on its own, and a write that fails fails alone, on its own
// thread.
#include "open_database.h"
#include "write_group.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(WriteGroup, WritesSentAtOnceAreKeptUndoneAndFailedEachOnItsOwn) {
    char path[] = "/tmp/zeku-write-group.XXXXXX";
    close(mkstemp(path));
    const std::string url = std::string("sqlite:") + path;
    OpenDatabase(url)->Run("CREATE TABLE rows (k INTEGER PRIMARY KEY)", {});
    constexpr int Threads = 16, WritesEach = 40;
    WriteGroup group;
    std::atomic<int> ready{0}, failed{0}, wrongFailures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            const auto connection = OpenDatabase(url);
            ++ready;
            while (ready < Threads) {
                std::this_thread::yield();
            }
            for (int w = 0; w < WritesEach; ++w) {
                const int k = t * WritesEach + w;
                // Every fifth write adds its row and then fails on a row
                // that is there; every seventh adds its row and declines.
                try {
                    group.Run(*connection, [k](Database &db) {
                        db.Run("INSERT INTO rows VALUES (?)", {SqlParam::Integer(k)});
                        if (k % 5 == 0) {
                            db.Run("INSERT INTO rows VALUES (?)", {SqlParam::Integer(k)});
                        }
                        return k % 7 != 0;
                    });
                    wrongFailures += k % 5 == 0 ? 1 : 0;
                } catch (const DatabaseError &) {
                    ++failed;
                    wrongFailures += k % 5 == 0 ? 0 : 1;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    std::vector<int> kept;
    for (int k = 0; k < Threads * WritesEach; ++k) {
        if (k % 5 != 0 && k % 7 != 0) {
            kept.push_back(k);
        }
    }
    std::vector<int> stored;
    for (const SqlRow &row : OpenDatabase(url)->Run("SELECT k FROM rows ORDER BY k", {})) {
        stored.push_back(std::stoi(*row[0]));
    }
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(failed, Threads * WritesEach / 5);
    EXPECT_EQ(wrongFailures, 0);
    for (const char *suffix : {"", "-wal", "-shm"}) {
        std::remove((std::string(path) + suffix).c_str());
    }
}

} // namespace
