// The board's HTTP API, /api/v1/..., added to a server.
#pragma once

#include "board_context.h"

#include "http_router.h"

// POST /api/v1/players, DELETE /api/v1/players/NAME.
void AddPlayerRoutes(HttpRouter &server, BoardContext &context);
// POST /api/v1/seeds.
void AddSeedRoutes(HttpRouter &server, BoardContext &context);
// POST /api/v1/runs, GET /api/v1/runs/N, GET /api/v1/runs/N/replay.
void AddRunRoutes(HttpRouter &server, BoardContext &context);
// GET /api/v1/board.
void AddBoardRoutes(HttpRouter &server, BoardContext &context);
// GET /api/v1/health.
void AddHealthRoutes(HttpRouter &server, BoardContext &context);
// POST /api/v1/daily, GET /api/v1/daily, GET /api/v1/daily/DAY.
void AddDailyRoutes(HttpRouter &server, BoardContext &context);
// GET /api/v1/me, DELETE /api/v1/me/devices/ID, POST /api/v1/me/links,
// POST /api/v1/me/recovery, POST /api/v1/links, POST /api/v1/recover.
void AddMeRoutes(HttpRouter &server, BoardContext &context);
// GET /api/v1/players/NAME, GET /api/v1/players/NAME/runs.
void AddPlayerPageRoutes(HttpRouter &server, BoardContext &context);

// Rows a page of a table holds at most, and when the request does not say.
constexpr int64_t LongestPage = 100;
constexpr int64_t DefaultPage = 50;
// The table a request asks for with `by`: score (the default) or frames,
// each player's fastest clear; answers 400 and gives false otherwise.
bool ByFrames(const HttpRequest &request, HttpResponse &response, bool &frames);
// A query parameter of `low` to `high`, `fallback` when absent.
bool QueryNumber(const HttpRequest &request, const char *name, int64_t low, int64_t high,
                 int64_t fallback, int64_t &value);

// The player whose key the Authorization header carries (authorized_player.cpp), within the
// player's rate, of a name not restricted; answers 401, 403 or 429 and
// gives nothing otherwise.
std::optional<Player> AuthorizedPlayer(BoardStore &store, BoardContext &context,
                                       const HttpRequest &request, HttpResponse &response);
