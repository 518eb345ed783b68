#include "security_headers.h"

std::string SecurityPolicy(const std::string &path) {
    // The game's page: its inline script and style, and WebAssembly compiled
    // from zeku.wasm. The icon of both pages is a data: URL.
    if (path.compare(0, 6, "/play/") == 0) {
        return "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; "
               "style-src 'self' 'unsafe-inline'; img-src 'self' data:";
    }
    return "default-src 'self'; img-src 'self' data:";
}

void SetSecurityHeaders(const HttpRequest &request, HttpResponse &response) {
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Security-Policy", SecurityPolicy(request.path));
}
