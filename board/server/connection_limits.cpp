/*
 * Counts open connections in all and for each key under one mutex, so that testing a cap and
 * taking a place are one step. Each Open that returned true needs one Close with the same key, or
 * its place stays taken; a refused Open counts nothing.
 */
#include "connection_limits.h"

bool ConnectionLimits::Open(const std::string &key, bool capPerAddress) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (total_ > 0 && open_ >= total_) {
        return false;
    }
    int &fromAddress = byAddress_[key];
    if (capPerAddress && perAddress_ > 0 && fromAddress >= perAddress_) {
        if (fromAddress == 0) {
            byAddress_.erase(key);
        }
        return false;
    }
    ++fromAddress;
    ++open_;
    return true;
}

void ConnectionLimits::Close(const std::string &key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto entry = byAddress_.find(key);
    if (entry == byAddress_.end()) {
        return;
    }
    --open_;
    // An entry goes with its last connection, so the map holds just the addresses now connected.
    if (--entry->second == 0) {
        byAddress_.erase(entry);
    }
}

int ConnectionLimits::OpenCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}
