/*
 * Puts together the HTTP side of the board: the API routes, the metrics and, for what no route
 * takes, the static folders. The two handlers it returns split a request's work: `answer` fills
 * the response and names the route, `finish` completes that response and counts it under the name.
 * They hold references to the router, the context and the metrics, which must outlive them.
 */
#include "board_server.h"

#include "address_rate.h"
#include "metrics_route.h"
#include "refusal_reasons.h"
#include "routes.h"
#include "security_headers.h"
#include "static_files.h"

#include <cstdio>

HttpHandlers BoardHandlers(HttpRouter &router, const BoardServerParts &parts,
                           const BoardOptions &options, const std::string &pageFolder) {
    BoardContext &context = parts.context;
    AddPlayerRoutes(router, context);
    AddSeedRoutes(router, context);
    AddRunRoutes(router, context);
    AddBoardRoutes(router, context);
    AddHealthRoutes(router, context);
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
        // Checked before routing, so a request over the rate reaches no route and is counted under
        // "rate".
        if (OverAddressRate(context, request, response)) {
            return std::string("rate");
        }
        return router.Route(request, response);
    };
    handlers.finish = [&metrics = parts.metrics](const HttpRequest &request, HttpResponse &response,
                                                 const std::string &route) {
        // The count comes last, to record the status as the steps before it leave it.
        ExplainRefusal(response);
        SetSecurityHeaders(request, response);
        metrics.CountRequest(MethodLabel(request.method), route, response.status);
    };
    return handlers;
}
