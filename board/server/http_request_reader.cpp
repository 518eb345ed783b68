/*
 * Turns a parsed Beast message into an HttpRequest, moving the body out, so the message is spent
 * afterwards even when the answer is false.
 */
#include "http_request_reader.h"

#include "http_target.h"

#include <cctype>

bool ReadHttpRequest(BeastRequest &&message, const std::string &remoteAddress,
                     HttpRequest &request) {
    request.method = std::string(message.method_string());
    request.remote_addr = remoteAddress;
    for (const auto &field : message) {
        std::string name(field.name_string());
        for (char &c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A repeated header stays as several entries.
        request.headers.emplace(std::move(name), std::string(field.value()));
    }
    request.body = std::move(message.body());
    const std::string target(message.target());
    if (!ParseTarget(target, request.path, request.params)) {
        // Replaces whatever ParseTarget had filled in, so that no half-read path or query is left.
        request.path = target;
        request.params.clear();
        return false;
    }
    return true;
}
