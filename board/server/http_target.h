// A request's target ("/api/v1/board?limit=5") read into its decoded path and
// query parameters, by libcurl's URL parser.
#pragma once

#include <map>
#include <string>

// False for a target that is not an origin-form path with an optional query,
// or whose decoded path or query holds a NUL or bytes that are not UTF-8.
bool ParseTarget(const std::string &target, std::string &path,
                 std::multimap<std::string, std::string> &params);
