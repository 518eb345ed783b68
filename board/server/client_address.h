// Who a request comes from when the board stands behind proxies of its own
// (nginx, a load balancer): a connection from a trusted proxy speaks for the
// client named in X-Forwarded-For, any other connection for itself.
#pragma once

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/network_v4.hpp>
#include <boost/asio/ip/network_v6.hpp>

#include <string>
#include <vector>

class TrustedProxies {
  public:
    // "127.0.0.1", "10.1.0.0/16", "::1", "fd00::/8"; false for anything else.
    bool Add(const std::string &addressOrBlock);
    bool Trusts(const boost::asio::ip::address &address) const;
    bool Empty() const { return v4_.empty() && v6_.empty(); }

  private:
    std::vector<boost::asio::ip::network_v4> v4_;
    std::vector<boost::asio::ip::network_v6> v6_;
};

// An IPv4 client of an IPv6 socket as IPv4.
boost::asio::ip::address PlainAddress(const boost::asio::ip::address &address);

// The client's address: `peer` itself unless it is a trusted proxy; then, of
// the X-Forwarded-For values (each header a comma-separated list, in the
// order they came), the last address that is not a trusted proxy, read from
// the right. An entry that is not an address ends the walk there, so that
// what stands left of it (which anyone could have written) is never taken:
// the client is then the last trusted hop.
boost::asio::ip::address ClientAddress(const TrustedProxies &proxies,
                                       const boost::asio::ip::address &peer,
                                       const std::vector<std::string> &forwardedFor);
