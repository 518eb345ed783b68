// The board's HTTP intake on arbitrary bytes: Beast's parser with the
// server's limits, then the request as the routes read it. Whatever comes, a
// parsed path has no NUL, its log line nothing but printable ASCII, a client
// behind the proxy is an address the request named or the proxy itself, a
// file's encoding is read without fault, and a page is never looked up
// outside its folder.
#include "client_address.h"
#include "file_representation.h"
#include "fuzz_check.h"
#include "http_request_reader.h"
#include "log_line.h"
#include "static_files.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http/parser.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    namespace http = boost::beast::http;
    http::request_parser<http::string_body> parser;
    parser.body_limit(64 * 1024);
    parser.header_limit(16 * 1024);
    parser.eager(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) {
        return 0;
    }
    HttpRequest request;
    const bool readable = ReadHttpRequest(parser.release(), "127.0.0.1", request);
    Require(!readable || request.path.find('\0') == std::string::npos, "no NUL in a path");
    for (const char c : LogSafe(request.path + request.method)) {
        Require(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f,
                "a log line is printable ASCII");
    }
    static const TrustedProxies proxies = [] {
        TrustedProxies trusted;
        trusted.Add("127.0.0.0/8");
        return trusted;
    }();
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    const auto client =
        ClientAddress(proxies, boost::asio::ip::make_address("127.0.0.1"), {forwarded});
    // (IPv6 and ports are written in more ways than one.)
    Require(proxies.Trusts(client) || forwarded.find(':') != std::string::npos ||
                forwarded.find(client.to_string()) != std::string::npos,
            "the client is one the header named, or a proxy");
    AcceptsEncoding(request.get_header_value("Accept-Encoding"), "br");
    NoneMatchHolds(request.get_header_value("If-None-Match"), "\"1-2\"");
    if (readable && request.method == "GET") {
        // A folder that does not exist: whatever the path, the answer is a
        // 404 or a move, never a file found elsewhere.
        HttpResponse response;
        ServeFolders({{"/", "/nonexistent-zeku-folder"}})(request, response);
        Require(response.status == 404 || response.status == 301, "nothing outside the folder");
    }
    return 0;
}
