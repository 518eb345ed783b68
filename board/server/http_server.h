// The board's HTTP/1.1 server, event-driven on Boost.Beast and Boost.Asio: a
// few threads carry every connection's reads and writes, and a pool of
// workers runs the handlers, so that a request waiting on the database holds
// up no other connection and a slow client holds up nothing but itself.
//
// A request must arrive whole (headers and body) within RequestTimeout of its
// first byte; a kept-alive connection idle for IdleTimeout is closed, and so
// is a connection past the ConnectionLimits. Behind a trusted proxy, each
// client address has as many requests in hand at once as the limits give
// one address connections.
#pragma once

#include "client_address.h"
#include "connection_limits.h"
#include "http_message.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpServerSettings {
    std::chrono::seconds requestTimeout{10};
    std::chrono::seconds idleTimeout{5};
    std::chrono::seconds writeTimeout{10};
    size_t largestBody = 64 * 1024;
    // The request line and headers together.
    size_t largestHeader = 16 * 1024;
    size_t longestTarget = 8 * 1024;
    int ioThreads = 2;
    int workers = 8;
    // Connections from these speak for the client in X-Forwarded-For; they
    // are not capped per address, their clients' requests in hand are.
    TrustedProxies trustedProxies;
};

struct HttpHandlers {
    // Answers a whole request, on a worker; returns the route's name.
    std::function<std::string(HttpRequest &, HttpResponse &)> answer;
    // Last touches to every answer, the server's own refusals (400, 413,
    // 414, 431) included, whose body is empty; on a worker or an I/O thread.
    std::function<void(const HttpRequest &, HttpResponse &, const std::string &route)> finish;
};

class HttpServer {
  public:
    HttpServer(HttpServerSettings settings, HttpHandlers handlers, ConnectionLimits &limits);
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // False with a reason when the address cannot be listened on.
    bool Listen(const std::string &host, int port, std::string &error);
    // Starts answering on threads of its own.
    void Start();
    // Stops accepting, answers the requests already arriving, then closes
    // every connection.
    void Stop();

  private:
    friend class HttpSession;
    void Accept();
    void RequestBegun();
    void RequestEnded();

    HttpServerSettings settings_;
    HttpHandlers handlers_;
    ConnectionLimits &limits_;
    ConnectionLimits clientsInHand_;
    // Before io_: connections still queued in it end when it does, and count.
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable quiet_;
    int requestsInHand_ = 0;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::thread_pool workers_;
    std::vector<std::thread> ioThreads_;
};
