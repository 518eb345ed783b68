// The rate of the API's requests from one address (AddressKey), whoever
// sends them.
#pragma once

#include "board_context.h"
#include "http_message.h"

// A request to /api/ over its address's rate answered 429: true if so.
bool OverAddressRate(BoardContext &context, const HttpRequest &request, HttpResponse &response);
