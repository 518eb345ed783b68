// The HTTP server of a board: its limits and timeouts, the request log, JSON
// for every error, the API and the pages.
#pragma once

#include "board_context.h"
#include "board_options.h"

#include <httplib.h>

// Largest body a request may send: a replay of a whole game is some 10 KiB.
constexpr size_t LargestBody = 64 * 1024;

// `pageFolder`: the board's own page, served at /; empty when not found.
void ConfigureBoardServer(httplib::Server &server, BoardContext &context,
                          const BoardOptions &options, const std::string &pageFolder);
