/*
 * Reduces an address to the text under which its requests are counted together. For example,
 * 2001:db8:1:2:3:4:5:6 loses its last eight bytes and becomes 2001:db8:1:2::/64.
 */
#include "address_key.h"

#include <arpa/inet.h>
#include <cstring>

std::string AddressKey(const std::string &address) {
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) {
        return address;
    }
    char text[INET6_ADDRSTRLEN];
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        // The IPv4 address is the last four of the sixteen bytes.
        in_addr v4{};
        std::memcpy(&v4, &v6.s6_addr[12], sizeof v4);
        return inet_ntop(AF_INET, &v4, text, sizeof text);
    }
    std::memset(&v6.s6_addr[8], 0, 8);
    return std::string(inet_ntop(AF_INET6, &v6, text, sizeof text)) + "/64";
}
