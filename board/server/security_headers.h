// The headers every answer of the board carries: no guessing of its type,
// and the pages' Content-Security-Policy.
#pragma once

#include "http_message.h"

#include <string>

// The Content-Security-Policy of an answer to `path`.
std::string SecurityPolicy(const std::string &path);

void SetSecurityHeaders(const HttpRequest &request, HttpResponse &response);
