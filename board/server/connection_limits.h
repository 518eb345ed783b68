// How many connections the board holds open, in all and from one address: a
// connection past either cap is closed at once, so that a flood of idle
// connections cannot take the room of others.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

class ConnectionLimits {
  public:
    // 0: no cap.
    ConnectionLimits(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

    // `key`: where the connection comes from (AddressKey). False when the
    // connection is past a cap (the total alone unless `capPerAddress`);
    // otherwise it counts until Close.
    bool Open(const std::string &key, bool capPerAddress = true);
    void Close(const std::string &key);
    int OpenCount();
    int PerAddress() const { return perAddress_; }

  private:
    int total_, perAddress_;
    std::mutex mutex_;
    int open_ = 0;
    std::unordered_map<std::string, int> byAddress_;
};
