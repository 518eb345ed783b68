// A request as the board's routes read it and the answer they fill in, apart
// from how they travel: the HTTP server parses into one and writes the other.
#pragma once

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method;
    // Decoded, without the query.
    std::string path;
    std::string body;
    std::string remote_addr;
    // What the route's pattern captured of `path`.
    std::smatch matches;
    // Header names in lower case.
    std::multimap<std::string, std::string> headers;
    std::multimap<std::string, std::string> params;

    // The first value, or "" when absent; `name` in any case.
    std::string get_header_value(const std::string &name) const;
    std::string get_param_value(const std::string &name) const;
    bool has_param(const std::string &name) const { return params.count(name) > 0; }
};

struct HttpResponse {
    int status = 200;
    std::string body;
    // When set, the body is this file instead, sent from the disk as the
    // client reads it, so that a slow reader holds a socket, not a copy.
    std::string bodyFile;
    std::vector<std::pair<std::string, std::string>> headers;

    void set_content(std::string content, const std::string &contentType);
    // Replaces a header of the same name.
    void set_header(const std::string &name, const std::string &value);
    bool has_header(const std::string &name) const;
};
