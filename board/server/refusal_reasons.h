// The server's own refusals (a malformed request, a body too large, a route
// that is not there) answered in JSON like the API's.
#pragma once

#include "http_message.h"

// An error status without a body gets the JSON error that says why.
void ExplainRefusal(HttpResponse &response);
