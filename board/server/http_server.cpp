#include "http_server.h"

#include "address_key.h"
#include "client_address.h"
#include "http_request_reader.h"
#include "log_line.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/http/file_body.hpp>

#include <cstdio>
#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// After an answer that closes the connection, what the client still sends
// is read and dropped for this long, so that the answer is not lost to a
// reset.
constexpr auto LingerTime = std::chrono::seconds(2);
// With no descriptor left, the acceptor waits this long before trying again.
constexpr auto AcceptPause = std::chrono::milliseconds(50);

int StatusOfFailure(const beast::error_code &error) {
    if (error == http::error::body_limit) {
        return 413;
    }
    if (error == http::error::header_limit) {
        return 431;
    }
    return 400;
}

// The connection is gone, or its time is up: nothing to answer.
bool ConnectionLost(const beast::error_code &error) {
    return error == beast::error::timeout || error == http::error::end_of_stream ||
           error == http::error::partial_message || error == asio::error::eof ||
           error == asio::error::connection_reset || error == asio::error::operation_aborted ||
           error == asio::error::broken_pipe;
}

} // namespace

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(HttpServer &server, tcp::socket socket, asio::ip::address peer, bool fromProxy)
        : server_(server), stream_(std::move(socket)), peer_(peer),
          peerKey_(AddressKey(peer.to_string())), fromProxy_(fromProxy),
          // A whole request and a little of the next: what one connection may
          // make the board hold.
          buffer_(server.settings_.largestHeader + server.settings_.largestBody + 16 * 1024) {}

    ~HttpSession() {
        EndRequest();
        server_.limits_.Close(peerKey_);
    }

    void Start() {
        beast::error_code ignored;
        // An answer goes out at once, not after the client's next acknowledgement.
        stream_.socket().set_option(tcp::no_delay(true), ignored);
        WaitForRequest();
    }

  private:
    // Idle until the next request's first byte (which may have come already).
    void WaitForRequest() {
        // The last read may have taken in the start of a following request. Waiting on the socket
        // could then stall, as the client may have nothing more to send.
        if (buffer_.size() > 0) {
            ReadHeader();
            return;
        }
        stream_.expires_after(server_.settings_.idleTimeout);
        stream_.async_read_some(buffer_.prepare(1024),
                                [self = shared_from_this()](beast::error_code error, size_t bytes) {
                                    if (error) {
                                        self->stream_.socket().close(error);
                                        return;
                                    }
                                    self->buffer_.commit(bytes);
                                    self->ReadHeader();
                                });
    }

    void ReadHeader() {
        BeginRequest();
        remote_ = peer_.to_string();
        parser_.emplace();
        parser_->body_limit(server_.settings_.largestBody);
        parser_->header_limit(static_cast<uint32_t>(server_.settings_.largestHeader));
        // One deadline for the whole request, from its first byte.
        stream_.expires_after(server_.settings_.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, size_t) {
                                    self->OnHeader(error);
                                });
    }

    void OnHeader(beast::error_code error) {
        if (error) {
            Fail(error);
            return;
        }
        const auto &header = parser_->get();
        if (header.target().size() > server_.settings_.longestTarget) {
            Refuse(414);
            return;
        }
        if (fromProxy_ && !TakeClientsPlace(header)) {
            Refuse(429);
            return;
        }
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            auto goOn = std::make_shared<http::response<http::empty_body>>(http::status::continue_,
                                                                           header.version());
            http::async_write(stream_, *goOn,
                              [self = shared_from_this(), goOn](beast::error_code failure, size_t) {
                                  failure ? self->Fail(failure) : self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, size_t) {
                             error ? self->Fail(error) : self->Dispatch();
                         });
    }

    // Builds the request and answers it on a worker, then writes on this
    // connection's strand.
    void Dispatch() {
        // Both are read before release() moves the message out of the parser.
        const bool keepAlive = parser_->get().keep_alive();
        const bool head = parser_->get().method() == http::verb::head;
        auto request = std::make_shared<HttpRequest>();
        const bool readable = ReadHttpRequest(parser_->release(), remote_, *request);
        asio::post(server_.workers_, [self = shared_from_this(), request, readable, keepAlive,
                                      head] {
            auto response = std::make_shared<HttpResponse>();
            std::string route = "unparsed";
            if (readable) {
                route = self->server_.handlers_.answer(*request, *response);
            } else {
                response->status = 400;
            }
            self->server_.handlers_.finish(*request, *response, route);
            // Back to the strand: the stream must not be used from a worker while an io thread may
            // be running its handlers.
            asio::post(self->stream_.get_executor(), [self, request, response, keepAlive, head] {
                self->Write(*request, *response, keepAlive, head);
            });
        });
    }

    // The server's own answer to a request it could not read; the
    // connection closes after it.
    void Refuse(int status) {
        HttpRequest request;
        request.remote_addr = remote_;
        if (parser_ && parser_->is_header_done()) {
            request.method = std::string(parser_->get().method_string());
            request.path = std::string(parser_->get().target().substr(0, 200));
        }
        HttpResponse response;
        response.status = status;
        if (status == 429) {
            // A request of the same client ends within the deadlines.
            response.set_header("Retry-After", "1");
        }
        server_.handlers_.finish(request, response, "unparsed");
        Write(request, response, false, false);
    }

    void Fail(const beast::error_code &error) {
        if (ConnectionLost(error)) {
            stream_.socket().close();
            return;
        }
        Refuse(StatusOfFailure(error));
    }

    // Takes the response's body. A file body is opened here and read from
    // the disk as the socket takes it; one that can no longer be opened is
    // answered 404 with no body.
    void Write(const HttpRequest &request, HttpResponse &response, bool keepAlive, bool head) {
        http::file_body::value_type file;
        if (!response.bodyFile.empty()) {
            beast::error_code failure;
            file.open(response.bodyFile.c_str(), beast::file_mode::scan, failure);
            if (failure) {
                response.status = 404;
                response.headers.clear();
            }
        }
        const size_t length =
            file.is_open() ? static_cast<size_t>(file.size()) : response.body.size();
        std::fprintf(stderr, "%s \"%s %s\" %d %zu\n", LogSafe(request.remote_addr).c_str(),
                     LogSafe(request.method).c_str(), LogSafe(request.path).c_str(),
                     response.status, length);
        keepAlive = keepAlive && !server_.stopping_;
        if (file.is_open() && !head) {
            auto &answer = fileAnswer_.emplace();
            answer.body() = std::move(file);
            Send(answer, response, length, keepAlive);
            return;
        }
        auto &answer = answer_.emplace();
        if (!head) {
            answer.body() = std::move(response.body);
        }
        Send(answer, response, length, keepAlive);
    }

    template <class Message>
    void Send(Message &answer, const HttpResponse &response, size_t length, bool keepAlive) {
        answer.result(static_cast<unsigned>(response.status));
        answer.version(11);
        for (const auto &[name, value] : response.headers) {
            answer.set(name, value);
        }
        // A 304 tells no length: it has no body, and the representation's
        // length is not this answer's.
        if (response.status != 304) {
            answer.content_length(length);
        }
        answer.keep_alive(keepAlive);
        WriteSome(std::make_shared<http::serializer<false, typename Message::body_type>>(answer),
                  keepAlive);
    }

    // The answer a piece at a time, each piece within WriteTimeout: a client
    // that takes a large file slowly gets it whole, one that stops taking
    // it is cut.
    template <class Serializer>
    void WriteSome(std::shared_ptr<Serializer> serializer, bool keepAlive) {
        stream_.expires_after(server_.settings_.writeTimeout);
        http::async_write_some(stream_, *serializer,
                               [self = shared_from_this(), serializer,
                                keepAlive](beast::error_code error, size_t) mutable {
                                   if (!error && !serializer->is_done()) {
                                       self->WriteSome(std::move(serializer), keepAlive);
                                       return;
                                   }
                                   // The serializer reads the answer: gone before it.
                                   serializer.reset();
                                   self->answer_.reset();
                                   self->fileAnswer_.reset();
                                   self->EndRequest();
                                   if (error) {
                                       self->stream_.socket().close(error);
                                   } else if (keepAlive) {
                                       self->WaitForRequest();
                                   } else {
                                       self->Linger();
                                   }
                               });
    }

    // Half-closes, then drops what still comes until the client closes too,
    // or LingerTime after the answer's end, however the client trickles.
    void Linger() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.expires_after(LingerTime);
        Drain();
    }

    void Drain() {
        buffer_.consume(buffer_.size());
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code error, size_t) {
                                    if (error) {
                                        self->stream_.socket().close(error);
                                    } else {
                                        self->Drain();
                                    }
                                });
    }

    // Behind a trusted proxy: the request counts as the client's, and holds
    // one of the places its address has at once (the proxy's own connections
    // are not capped per address). False when none is left.
    bool TakeClientsPlace(const http::request_parser<http::string_body>::value_type &header) {
        // Beast keeps fields of one name together, in the order they came.
        std::vector<std::string> forwarded;
        const auto [first, last] = header.equal_range("X-Forwarded-For");
        for (auto field = first; field != last; ++field) {
            forwarded.emplace_back(field->value());
        }
        const auto client = ClientAddress(server_.settings_.trustedProxies, peer_, forwarded);
        remote_ = client.to_string();
        clientKey_ = AddressKey(remote_);
        if (!server_.clientsInHand_.Open(clientKey_)) {
            clientKey_.clear();
            return false;
        }
        return true;
    }

    void BeginRequest() {
        // The flag keeps the server's count balanced: one up and one down a request, whether
        // EndRequest or the destructor ends it.
        if (!inHand_) {
            inHand_ = true;
            server_.RequestBegun();
        }
    }

    void EndRequest() {
        if (!clientKey_.empty()) {
            server_.clientsInHand_.Close(clientKey_);
            clientKey_.clear();
        }
        if (inHand_) {
            inHand_ = false;
            server_.RequestEnded();
        }
    }

    HttpServer &server_;
    beast::tcp_stream stream_;
    const asio::ip::address peer_;
    const std::string peerKey_;
    const bool fromProxy_;
    // The request's client, and its place among the clients' requests in
    // hand when it came through a proxy.
    std::string remote_, clientKey_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> answer_;
    std::optional<http::response<http::file_body>> fileAnswer_;
    bool inHand_ = false;
};

HttpServer::HttpServer(HttpServerSettings settings, HttpHandlers handlers, ConnectionLimits &limits)
    : settings_(std::move(settings)), handlers_(std::move(handlers)), limits_(limits),
      clientsInHand_(0, limits.PerAddress()), acceptor_(io_),
      workers_(static_cast<size_t>(settings_.workers)) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Listen(const std::string &host, int port, std::string &error) {
    beast::error_code failure;
    const auto address = asio::ip::make_address(host, failure);
    if (failure) {
        error = "'" + host + "' is not an IP address";
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol(), failure);
    if (!failure) {
        acceptor_.set_option(asio::socket_base::reuse_address(true), failure);
        acceptor_.bind(endpoint, failure);
    }
    if (!failure) {
        acceptor_.listen(asio::socket_base::max_listen_connections, failure);
    }
    if (failure) {
        error = failure.message();
        return false;
    }
    return true;
}

void HttpServer::Start() {
    // Comes before the threads, as io_.run() returns at once when there is no work.
    Accept();
    for (int k = 0; k < settings_.ioThreads; ++k) {
        ioThreads_.emplace_back([this] { io_.run(); });
    }
}

void HttpServer::Accept() {
    acceptor_.async_accept(
        asio::make_strand(io_), [this](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
                return;
            }
            if (error) {
                // Out of descriptors, most likely: the connections open finish first.
                auto pause = std::make_shared<asio::steady_timer>(io_, AcceptPause);
                pause->async_wait([this, pause](beast::error_code) { Accept(); });
                return;
            }
            beast::error_code ignored;
            const auto peer = PlainAddress(socket.remote_endpoint(ignored).address());
            const bool proxy = settings_.trustedProxies.Trusts(peer);
            if (ignored || !limits_.Open(AddressKey(peer.to_string()), !proxy)) {
                socket.close(ignored);
            } else {
                std::make_shared<HttpSession>(*this, std::move(socket), peer, proxy)->Start();
            }
            Accept();
        });
}

void HttpServer::RequestBegun() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requestsInHand_;
}

void HttpServer::RequestEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--requestsInHand_ == 0) {
        quiet_.notify_all();
    }
}

void HttpServer::Stop() {
    // The destructor calls Stop again after an explicit one; the exchange lets only the first call
    // do the work.
    if (stopping_.exchange(true)) {
        return;
    }
    asio::post(io_, [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
    });
    {
        // Every request in hand ends within its deadlines.
        std::unique_lock<std::mutex> lock(mutex_);
        // With a request timeout of 30 seconds and a write timeout of 60, this waits at most 90.
        // Requests still in hand after that are cut off by io_.stop().
        quiet_.wait_for(lock, settings_.requestTimeout + settings_.writeTimeout,
                        [this] { return requestsInHand_ == 0; });
    }
    // Makes run() return although idle connections still have reads pending; joining the threads
    // first would wait for those.
    io_.stop();
    for (std::thread &thread : ioThreads_) {
        thread.join();
    }
    // An answer a worker is still making runs to its end, but its write is no longer carried out,
    // as the io threads are gone.
    workers_.join();
}
