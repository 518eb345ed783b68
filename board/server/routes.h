// The board's HTTP API, /api/v1/..., added to a server.
#pragma once

#include "board_context.h"

#include "http_router.h"

// POST /api/v1/players, DELETE /api/v1/players/NAME, POST /api/v1/seeds.
void AddPlayerRoutes(HttpRouter &server, BoardContext &context);
// POST /api/v1/runs, GET /api/v1/runs/N, GET /api/v1/runs/N/replay.
void AddRunRoutes(HttpRouter &server, BoardContext &context);
// GET /api/v1/board, GET /api/v1/health.
void AddBoardRoutes(HttpRouter &server, BoardContext &context);

// The player whose key the Authorization header carries, within the
// player's rate; answers 401 or 429 and gives nothing otherwise.
std::optional<Player> AuthorizedPlayer(BoardStore &store, BoardContext &context,
                                       const HttpRequest &request, HttpResponse &response);
