#include "write_group.h"

#include <algorithm>
#include <array>

namespace {

// Writes in one transaction at most: each holds SQLite's lock a little
// longer, and a verifier that comes for it waits for them all.
constexpr size_t LargestGroup = 16;

// One write within the shared transaction: undone alone if it says so or
// fails, its failure kept for its own thread.
void RunWithin(Database &database, const WriteGroup::Write &write, std::exception_ptr &failure) {
    database.Run("SAVEPOINT one_write", {});
    bool keep = false;
    try {
        keep = write(database);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!keep) {
        database.Run("ROLLBACK TO one_write", {});
    }
    database.Run("RELEASE one_write", {});
}

} // namespace

void WriteGroup::RunAlone(Database &database, const Write &write) {
    WriteTransaction transaction(database);
    if (write(database)) {
        transaction.Commit();
    }
}

void WriteGroup::Run(Database &database, const Write &write) {
    if (database.Dialect() != SqlDialect::Sqlite) {
        RunAlone(database, write);
        return;
    }
    Waiting mine{&write, false, nullptr};
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_.push_back(&mine);
    finished_.wait(lock, [&] { return mine.done || !leading_; });
    if (!mine.done) {
        Lead(database, mine, lock);
    }
    if (mine.failure) {
        std::rethrow_exception(mine.failure);
    }
}

void WriteGroup::Lead(Database &database, Waiting &mine, std::unique_lock<std::mutex> &lock) {
    leading_ = true;
    // Taken without allocating, so that nothing between here and the end
    // can leave the group without a leader.
    std::array<Waiting *, LargestGroup> group{};
    size_t size = 0;
    lock.unlock();
    try {
        WriteTransaction transaction(database);
        // Taken once the lock is held: what arrived while it was awaited
        // goes in too.
        lock.lock();
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &mine));
        group[size++] = &mine;
        while (size < LargestGroup && !waiting_.empty()) {
            group[size++] = waiting_.front();
            waiting_.pop_front();
        }
        lock.unlock();
        for (size_t k = 0; k < size; ++k) {
            RunWithin(database, *group[k]->write, group[k]->failure);
        }
        transaction.Commit();
    } catch (...) {
        // The transaction failed as a whole: nothing of it is kept.
        if (!lock.owns_lock()) {
            lock.lock();
        }
        if (size == 0) {
            waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &mine));
            group[size++] = &mine;
        }
        for (size_t k = 0; k < size; ++k) {
            group[k]->failure = std::current_exception();
        }
    }
    if (!lock.owns_lock()) {
        lock.lock();
    }
    for (size_t k = 0; k < size; ++k) {
        group[k]->done = true;
    }
    leading_ = false;
    finished_.notify_all();
}
