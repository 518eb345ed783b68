// Writes from the threads of one process, several in one write transaction
// (group commit). SQLite lets one writer at a time into the whole database,
// and each transaction takes the lock, writes its pages to the log and lets
// go: the board's request threads and every verifier wait in one line for
// it. Writes that arrive while one is waiting for the lock go in together,
// each within a savepoint of its own. PostgreSQL, whose writers do not wait
// for one another, has each write in a transaction of its own.
#pragma once

#include "database.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class WriteGroup {
  public:
    // Changes the database through the connection it is given (the thread's
    // own, or another's that writes for it) and says whether to keep them.
    using Write = std::function<bool(Database &)>;

    // Runs `write` in a write transaction and returns once that transaction
    // is committed or rolled back. Its changes are undone when it returns
    // false or throws; what it throws is thrown here, and so is a failure of
    // the transaction it shared.
    void Run(Database &database, const Write &write);
    // `write` in a write transaction of its own.
    static void RunAlone(Database &database, const Write &write);

  private:
    struct Waiting {
        const Write *write;
        bool done = false;
        std::exception_ptr failure;
    };
    void Lead(Database &database, Waiting &mine, std::unique_lock<std::mutex> &lock);

    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<Waiting *> waiting_;
    bool leading_ = false;
};
