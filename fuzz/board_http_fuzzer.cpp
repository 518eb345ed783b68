// The board's HTTP intake on arbitrary bytes: Beast's parser with the
// server's limits, then the request as the routes read it. Whatever comes, a
// parsed path has no NUL, its log line no control character, and a page is
// never looked up outside its folder.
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
        Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a log line is one line");
    }
    if (readable && request.method == "GET") {
        // A folder that does not exist: whatever the path, the answer is a
        // 404 or a move, never a file found elsewhere.
        HttpResponse response;
        ServeFolders({{"/", "/nonexistent-zeku-folder"}})(request, response);
        Require(response.status == 404 || response.status == 301, "nothing outside the folder");
    }
    return 0;
}
