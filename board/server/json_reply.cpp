/*
 * Builds the JSON answers that handlers send, and turns what they throw into such answers.
 * ReplyTooMany and Guarded go through ReplyError, and that through ReplyJson, so their errors
 * share one body shape. Guarded writes the exception's text to stderr and gives the client a fixed
 * reason instead.
 */
#include "json_reply.h"

#include "board_context.h"
#include "log_line.h"

#include <cstdio>
#include <ctime>

void ReplyJson(HttpResponse &response, int status, const nlohmann::json &body) {
    response.status = status;
    // Bytes that are not UTF-8 (a request's own, echoed) replaced, not thrown at.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json");
}

void ReplyError(HttpResponse &response, int status, const std::string &reason,
                std::optional<int64_t> frame) {
    nlohmann::json body = {{"error", reason}};
    // Tests for presence, not value, so that frame 0 is reported too.
    if (frame) {
        body["frame"] = *frame;
    }
    ReplyJson(response, status, body);
}

void ReplyTooMany(HttpResponse &response, int retryAfterSeconds, const std::string &reason) {
    response.set_header("Retry-After", std::to_string(retryAfterSeconds));
    ReplyError(response, 429, reason);
}

HttpHandler Guarded(std::function<void(const HttpRequest &, HttpResponse &)> handler) {
    return [handler = std::move(handler)](const HttpRequest &request, HttpResponse &response) {
        try {
            handler(request, response);
        } catch (const DatabaseError &error) {
            std::fprintf(stderr, "zeku-board: %s\n", LogSafe(error.what()).c_str());
            RecoverThreadConnection(error);
            // A value the database refuses is put down to the request; its other failures are
            // answered as the board's own, worth another try.
            if (error.kind == DatabaseError::Kind::BadValue) {
                ReplyError(response, 400, "a value of this request cannot be stored");
            } else {
                ReplyError(response, 503, "the board's database does not answer; try again later");
            }
        } catch (const std::exception &error) {
            std::fprintf(stderr, "zeku-board: %s %s: %s\n", LogSafe(request.method).c_str(),
                         LogSafe(request.path).c_str(), error.what());
            ReplyError(response, 500, "the board failed on this request");
        }
    };
}

std::string IsoTime(int64_t secondsSince1970) {
    const std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    // In UTC, as the Z below says, and into a local struct, so that threads calling at once share
    // no buffer: 86399 gives 1970-01-01T23:59:59Z.
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
