// Where a request comes from, as the board's limits count it: an IPv4
// address alone, an IPv6 address by its /64 (the least one host is given, so
// that a host cannot pass as thousands by changing its last bits).
#pragma once

#include <string>

// "192.0.2.7"; "2001:db8:1:2::/64"; an IPv4 address mapped into IPv6 as the
// IPv4 address. Anything else unchanged.
std::string AddressKey(const std::string &address);
