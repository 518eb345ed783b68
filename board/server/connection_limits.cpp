#include "connection_limits.h"

std::string ConnectionLimits::AddressKey(const boost::asio::ip::address &address) {
    if (address.is_v4()) {
        return address.to_string();
    }
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

bool ConnectionLimits::Open(const std::string &key) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (total_ > 0 && open_ >= total_) {
        return false;
    }
    int &fromAddress = byAddress_[key];
    if (perAddress_ > 0 && fromAddress >= perAddress_) {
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
    if (--entry->second == 0) {
        byAddress_.erase(entry);
    }
}

int ConnectionLimits::OpenCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return open_;
}
