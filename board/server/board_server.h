// What the board answers over HTTP: the API, /metrics and the pages, with the
// address's rate (address_rate.h), JSON for every error (refusal_reasons.h),
// the security headers (security_headers.h) and the count of every answer
// (board_metrics.h).
#pragma once

#include "board_context.h"
#include "board_metrics.h"
#include "board_options.h"
#include "http_router.h"
#include "http_server.h"

#include <functional>
#include <string>

// Largest body a request may send: a replay of a whole game is some 10 KiB.
constexpr size_t LargestBody = 64 * 1024;

struct BoardServerParts {
    BoardContext &context;
    BoardMetrics &metrics;
    // What /metrics reads of the connections and verifiers; the queue it
    // reads itself.
    std::function<MetricsNow()> measure;
};

// Adds the board's routes to `router` and gives the server's handlers.
// `pageFolder`: the board's own page, served at /; empty when not found.
HttpHandlers BoardHandlers(HttpRouter &router, const BoardServerParts &parts,
                           const BoardOptions &options, const std::string &pageFolder);
