/*
 * Works out which address a request came from when it may have passed through proxies.
 * ClientAddress starts at the connection's peer and walks the forwarded entries backwards for as
 * long as the address it holds lies in a TrustedProxies block. Peers, entries and lookups all go
 * through PlainAddress, so an IPv4 address carried inside IPv6 still matches the IPv4 blocks.
 */
#include "client_address.h"

#include "header_list.h"

#include <algorithm>
#include <optional>

namespace asio = boost::asio;

namespace {

// Five digits are enough for 65535; only the form matters, since the port is dropped.
bool AllDigits(const std::string &text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "192.0.2.7", "2001:db8::7", and as some proxies write them, "192.0.2.7:443",
// "[2001:db8::7]" and "[2001:db8::7]:443".
std::optional<asio::ip::address> ForwardedAddress(const std::string &entry) {
    std::string host = entry;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        const std::string after = close == std::string::npos ? "" : host.substr(close + 1);
        if (close == std::string::npos ||
            !(after.empty() || (after[0] == ':' && AllDigits(after.substr(1))))) {
            return std::nullopt;
        }
        host = host.substr(1, close - 1);
        if (host.find(':') == std::string::npos) {
            return std::nullopt;
        }
    } else if (std::count(host.begin(), host.end(), ':') == 1) {
        // A single colon must set off a port, as an IPv6 address has at least two.
        const size_t colon = host.find(':');
        if (!AllDigits(host.substr(colon + 1))) {
            return std::nullopt;
        }
        host = host.substr(0, colon);
        if (host.find('.') == std::string::npos) {
            return std::nullopt;
        }
    }
    boost::system::error_code error;
    const auto address = asio::ip::make_address(host, error);
    // A zone ("fe80::1%eth0") names an interface of the proxy, not a client.
    if (error || (address.is_v6() && address.to_v6().scope_id() != 0)) {
        return std::nullopt;
    }
    return PlainAddress(address);
}

} // namespace

bool TrustedProxies::Add(const std::string &addressOrBlock) {
    boost::system::error_code error;
    if (addressOrBlock.find('/') == std::string::npos) {
        const auto address = asio::ip::make_address(addressOrBlock, error);
        if (error) {
            return false;
        }
        // A bare address becomes a block of one; with its slash it cannot recurse again.
        return Add(addressOrBlock + (address.is_v4() ? "/32" : "/128"));
    }
    const auto v4 = asio::ip::make_network_v4(addressOrBlock, error);
    if (!error) {
        v4_.push_back(v4.canonical());
        return true;
    }
    const auto v6 = asio::ip::make_network_v6(addressOrBlock, error);
    if (!error) {
        v6_.push_back(v6.canonical());
        return true;
    }
    return false;
}

bool TrustedProxies::Trusts(const asio::ip::address &address) const {
    const auto plain = PlainAddress(address);
    if (plain.is_v4()) {
        const asio::ip::network_v4 host(plain.to_v4(), 32);
        return std::any_of(v4_.begin(), v4_.end(), [&](const auto &block) {
            // is_subnet_of is strict, so a /32 block matches its own address only through the
            // equality.
            return host == block || host.is_subnet_of(block);
        });
    }
    const asio::ip::network_v6 host(plain.to_v6(), 128);
    return std::any_of(v6_.begin(), v6_.end(), [&](const auto &block) {
        return host == block || host.is_subnet_of(block);
    });
}

asio::ip::address PlainAddress(const asio::ip::address &address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    }
    return address;
}

asio::ip::address ClientAddress(const TrustedProxies &proxies, const asio::ip::address &peer,
                                const std::vector<std::string> &forwardedFor) {
    asio::ip::address client = PlainAddress(peer);
    if (!proxies.Trusts(client)) {
        return client;
    }
    // Several headers are one list, in the order they came.
    std::vector<std::string> entries;
    for (const std::string &header : forwardedFor) {
        const auto items = HeaderListItems(header);
        entries.insert(entries.end(), items.begin(), items.end());
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto address = ForwardedAddress(*entry);
        if (!address) {
            // Nothing beyond an unreadable entry is used; the result stays the last trusted proxy
            // reached.
            break;
        }
        client = *address;
        if (!proxies.Trusts(client)) {
            break;
        }
    }
    return client;
}
