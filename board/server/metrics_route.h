// GET /metrics: the board's counts and its queue, to the loopback only unless
// `fromAnywhere`.
#pragma once

#include "board_server.h"

void AddMetricsRoute(HttpRouter &router, const BoardServerParts &parts, bool fromAnywhere);
