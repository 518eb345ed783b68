// A request Beast has parsed, read into what the routes see: the method, the
// decoded path and query, the headers by lower-case name, the body.
#pragma once

#include "http_message.h"

#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

using BeastRequest = boost::beast::http::request<boost::beast::http::string_body>;

// False when the target is not a path (and query) of this server; `request`
// then has the raw target as its path.
bool ReadHttpRequest(BeastRequest &&message, const std::string &remoteAddress,
                     HttpRequest &request);
