/*
 * Alternates rounds of work with waits that the destructor cuts short.
 */
#include "repeating_thread.h"

RepeatingThread::RepeatingThread(std::function<std::chrono::milliseconds()> round)
    : round_(std::move(round)), thread_([this] { Run(); }) {}

RepeatingThread::~RepeatingThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    thread_.join();
}

void RepeatingThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // The round runs unlocked, so the destructor can set `stopping_` meanwhile; the predicate
        // then ends the wait at once.
        lock.unlock();
        const std::chrono::milliseconds wait = round_();
        lock.lock();
        stop_.wait_for(lock, wait, [this] { return stopping_; });
    }
}
