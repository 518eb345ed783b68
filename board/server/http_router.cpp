// GCC 12 warns, wrongly, of an uninitialised std::function deep inside
// std::regex's compiler when it is built with the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "http_router.h"

#include "json_reply.h"

namespace {

// "/api/v1/runs/(\d{1,18})/replay" -> "/api/v1/runs/*/replay"
std::string Label(const std::string &pattern) {
    std::string label;
    int depth = 0;
    for (const char c : pattern) {
        if (c == '(') {
            if (depth++ == 0) {
                label += '*';
            }
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            label += c;
        }
    }
    return label;
}

} // namespace

void HttpRouter::Add(const std::string &method, const std::string &pattern, HttpHandler handler) {
    routes_.push_back({method, std::regex(pattern), Label(pattern), std::move(handler)});
}

void HttpRouter::Get(const std::string &pattern, HttpHandler handler) {
    Add("GET", pattern, std::move(handler));
}

void HttpRouter::Post(const std::string &pattern, HttpHandler handler) {
    Add("POST", pattern, std::move(handler));
}

void HttpRouter::Delete(const std::string &pattern, HttpHandler handler) {
    Add("DELETE", pattern, std::move(handler));
}

void HttpRouter::Otherwise(HttpHandler handler) {
    otherwise_ = std::move(handler);
}

// Tries the routes in the order they were added; the first whose pattern and method both fit
// answers.
std::string HttpRouter::Route(HttpRequest &request, HttpResponse &response) const {
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    std::string allowed;
    for (const auto &route : routes_) {
        // The matches point into request.path, so the path must stay unchanged while a handler
        // uses them.
        if (!std::regex_match(request.path, request.matches, route.pattern)) {
            continue;
        }
        if (route.method == method) {
            route.handler(request, response);
            return route.label;
        }
        // The path fits but the method does not. A POST to a path with a GET and then a DELETE
        // route ends in a 405 that allows "GET, DELETE".
        allowed += (allowed.empty() ? "" : ", ") + route.method;
    }
    // Drops what the last pattern tried may have left, so the fallback handler sees no captures.
    request.matches = {};
    if (!allowed.empty()) {
        response.set_header("Allow", allowed);
        ReplyError(response, 405, "this method is not allowed here");
        return "unrouted";
    }
    // Reached only when no pattern fits the path; a known path asked with the wrong method has
    // already got its 405.
    if (method == "GET" && otherwise_) {
        otherwise_(request, response);
        return "page";
    }
    ReplyError(response, 404, "nothing is here");
    return "unrouted";
}
