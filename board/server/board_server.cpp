/*
 * Sets up the HTTP server before it listens: its threads and time limits, its log, its JSON
 * errors, the request rate, and then the API's routes and the folders of static files. A request
 * meets the rate check first, then the static folders, then the routes; an answer with an error
 * status passes through the error handler.
 */
#include "board_server.h"

#include "json_reply.h"
#include "routes.h"

#include <cstdio>

namespace {

// httplib keeps a connection on one thread until it closes, so this is also how many connections
// are served at once; others wait in the queue. The short time limits below free a thread from an
// idle client.
constexpr int ThreadCount = 8;
// A client that sends nothing, or reads nothing, for this long is let go.
constexpr time_t ReadTimeoutSeconds = 5;
constexpr time_t WriteTimeoutSeconds = 5;
constexpr time_t KeepAliveSeconds = 5;

// These texts are for errors that arrive without a body. The 64 KiB is LargestBody written out, so
// the two change together.
const char *Reason(int status) {
    switch (status) {
    case 400:
        return "the request is malformed";
    case 404:
        return "nothing is here";
    case 405:
        return "this method is not allowed here";
    case 413:
        return "the body is over 64 KiB";
    case 414:
        return "the address is too long";
    case 431:
        return "the headers are too large";
    default:
        return "the request failed";
    }
}

// The pool's threads log at the same time; a single fprintf call keeps each line whole.
void LogRequest(const httplib::Request &request, const httplib::Response &response) {
    std::fprintf(stderr, "%s \"%s %s\" %d %zu\n", request.remote_addr.c_str(),
                 request.method.c_str(), request.path.c_str(), response.status,
                 response.body.size());
}

} // namespace

void ConfigureBoardServer(httplib::Server &server, BoardContext &context,
                          const BoardOptions &options, const std::string &pageFolder) {
    // The server owns the pool made here and deletes it when it stops listening.
    server.new_task_queue = [] { return new httplib::ThreadPool(ThreadCount); };
    server.set_payload_max_length(LargestBody);
    server.set_read_timeout(ReadTimeoutSeconds, 0);
    server.set_write_timeout(WriteTimeoutSeconds, 0);
    server.set_keep_alive_timeout(KeepAliveSeconds);
    server.set_logger(LogRequest);
    // Errors the library answers itself (413, 404, 400...) get JSON too.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request &, httplib::Response &response) {
            // httplib calls this for a route's own error answers too; a body already written is
            // left as it is.
            if (!response.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            ReplyError(response, response.status, Reason(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_pre_routing_handler(
        [&context](const httplib::Request &request, httplib::Response &response) {
            // Only paths under /api/ use up an address's allowance, so loading a page with its
            // many files does not.
            if (request.path.compare(0, 5, "/api/") != 0) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            // 0 lets the request through; any other number is the wait passed on to the client.
            // Answering here spares the routing and the reading of the body.
            if (const int wait = context.addressLimit.Take(request.remote_addr)) {
                ReplyTooMany(response, wait, "too many requests from " + request.remote_addr);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    AddPlayerRoutes(server, context);
    AddRunRoutes(server, context);
    AddBoardRoutes(server, context);
    // What the library does not know of the page's files: its manifest, and
    // the package of its pictures and sounds.
    server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    // Mounted before "/", because folders are searched in the order they were added: a file under
    // /play/ is looked for in the site first.
    if (!options.site.empty() && !server.set_mount_point("/play", options.site)) {
        std::fprintf(stderr, "zeku-board: the site '%s' is not a folder; /play/ answers 404\n",
                     options.site.c_str());
    }
    if (!pageFolder.empty()) {
        server.set_mount_point("/", pageFolder);
    }
}
