// The board's HTTP API, /api/v1/..., added to a server.
#pragma once

#include "board_context.h"

#include <httplib.h>

// POST /api/v1/players, DELETE /api/v1/players/NAME, POST /api/v1/seeds.
void AddPlayerRoutes(httplib::Server &server, BoardContext &context);
// POST /api/v1/runs, GET /api/v1/runs/N, GET /api/v1/runs/N/replay.
void AddRunRoutes(httplib::Server &server, BoardContext &context);
// GET /api/v1/board, GET /api/v1/health.
void AddBoardRoutes(httplib::Server &server, BoardContext &context);
// POST /api/v1/daily, GET /api/v1/daily, GET /api/v1/daily/DAY.
void AddDailyRoutes(httplib::Server &server, BoardContext &context);

// Rows a page of a table holds at most, and when the request does not say.
constexpr int64_t LongestPage = 100;
constexpr int64_t DefaultPage = 50;
// A query parameter of `low` to `high`, `fallback` when absent.
bool QueryNumber(const httplib::Request &request, const char *name, int64_t low, int64_t high,
                 int64_t fallback, int64_t &value);

// The player whose key the Authorization header carries, within the
// player's rate; answers 401 or 429 and gives nothing otherwise.
std::optional<Player> AuthorizedPlayer(BoardStore &store, BoardContext &context,
                                       const httplib::Request &request,
                                       httplib::Response &response);
