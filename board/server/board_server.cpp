#include "board_server.h"

#include "address_key.h"
#include "json_reply.h"
#include "metrics_route.h"
#include "routes.h"
#include "static_files.h"

#include <cstdio>

namespace {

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
    case 429:
        return "too many requests at once from this address";
    case 431:
        return "the headers are too large";
    default:
        return "the request failed";
    }
}

// The methods HTTP names; any other counts as one, so that made-up methods
// cannot make the metrics grow.
std::string MethodLabel(const std::string &method) {
    for (const char *known : {"GET", "HEAD", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
        if (method == known) {
            return method;
        }
    }
    return method.empty() ? "none" : "other";
}

} // namespace

std::string SecurityPolicy(const std::string &path) {
    // The game's page: its inline script and style, and WebAssembly compiled
    // from zeku.wasm. The icon of both pages is a data: URL.
    if (path.compare(0, 6, "/play/") == 0) {
        return "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
               "style-src 'self' 'unsafe-inline'; img-src 'self' data:";
    }
    return "default-src 'self'; img-src 'self' data:";
}

HttpHandlers BoardHandlers(HttpRouter &router, const BoardServerParts &parts,
                           const BoardOptions &options, const std::string &pageFolder) {
    BoardContext &context = parts.context;
    AddPlayerRoutes(router, context);
    AddRunRoutes(router, context);
    AddBoardRoutes(router, context);
    AddDailyRoutes(router, context);
    AddMeRoutes(router, context);
    AddPlayerPageRoutes(router, context);
    AddMetricsRoute(router, parts, options.metricsFromAnywhere);
    std::vector<MountedFolder> folders;
    if (!options.site.empty()) {
        if (IsFolder(options.site)) {
            folders.push_back({"/play/", options.site});
        } else {
            std::fprintf(stderr, "zeku-board: the site '%s' is not a folder; /play/ answers 404\n",
                         options.site.c_str());
        }
    }
    if (!pageFolder.empty()) {
        folders.push_back({"/", pageFolder});
    }
    router.Otherwise(ServeFolders(std::move(folders)));

    HttpHandlers handlers;
    handlers.answer = [&router, &context](HttpRequest &request, HttpResponse &response) {
        if (request.path.compare(0, 5, "/api/") == 0) {
            const std::string address = AddressKey(request.remote_addr);
            if (const int wait = context.addressLimit.Take(address)) {
                ReplyTooMany(response, wait, "too many requests from " + address);
                return std::string("rate");
            }
        }
        return router.Route(request, response);
    };
    handlers.finish = [&metrics = parts.metrics](const HttpRequest &request, HttpResponse &response,
                                                 const std::string &route) {
        // The server's own refusals get JSON too.
        if (response.status >= 400 && response.body.empty()) {
            ReplyError(response, response.status, Reason(response.status));
        }
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Content-Security-Policy", SecurityPolicy(request.path));
        metrics.CountRequest(MethodLabel(request.method), route, response.status);
    };
    return handlers;
}
