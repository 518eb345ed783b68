#include "board_address.h"

#include <arpa/inet.h>
#include <cstring>
#include <strings.h>

namespace {

const std::string PlainScheme = "http://";

// The host of an http:// address: after any user information, before the
// port and the path; an IPv6 literal without its brackets.
std::string HostOf(const std::string &url) {
    const std::string rest = url.substr(PlainScheme.size());
    std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        // For [::1]:8080 `close` is 4, which leaves ::1; an unclosed bracket gives an empty host,
        // which is not loopback.
        return close == std::string::npos ? "" : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsLoopbackHost(const std::string &host) {
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    }
    return strcasecmp(host.c_str(), "localhost") == 0;
}

} // namespace

const char *const KeyRefusalNote = "Nothing is sent: plain http:// is for this machine only.";

bool MayCarryKey(const std::string &url) {
    if (url.rfind(PlainScheme, 0) != 0) {
        return url.rfind("https://", 0) == 0;
    }
    return IsLoopbackHost(HostOf(url));
}

std::string KeyRefusal(const std::string &url) {
    return "the board at " + url +
           " would get the player's key unencrypted: nothing is sent (a board elsewhere needs "
           "https://; plain http:// is for 127.0.0.0/8, ::1 or localhost)";
}
