// Which handler answers a request: routes by method and a pattern the whole
// path must match, and a handler for the pages that no route takes.
#pragma once

#include "http_message.h"

#include <functional>
#include <regex>
#include <string>
#include <vector>

using HttpHandler = std::function<void(const HttpRequest &, HttpResponse &)>;

class HttpRouter {
  public:
    // `pattern`: a regular expression of the whole path; its groups are the
    // request's matches. HEAD is answered as GET, without the body.
    void Get(const std::string &pattern, HttpHandler handler);
    void Post(const std::string &pattern, HttpHandler handler);
    void Delete(const std::string &pattern, HttpHandler handler);
    // GET and HEAD of any path no route takes.
    void Otherwise(HttpHandler handler);

    // Answers the request (404 or 405 when nothing takes it); returns what
    // took it, the pattern with each group as '*', for the request counts.
    std::string Route(HttpRequest &request, HttpResponse &response) const;

  private:
    struct Entry {
        std::string method;
        std::regex pattern;
        std::string label;
        HttpHandler handler;
    };
    void Add(const std::string &method, const std::string &pattern, HttpHandler handler);

    std::vector<Entry> routes_;
    HttpHandler otherwise_;
};
