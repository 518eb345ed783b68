/*
 * Fills in the empty body of an error response with a fixed sentence chosen by its status, leaving
 * a body already written as it is.
 */
#include "refusal_reasons.h"

#include "json_reply.h"

namespace {

const char *Reason(int status) {
    switch (status) {
    case 400:
        return "the request is malformed";
    case 404:
        return "nothing is here";
    case 405:
        return "this method is not allowed here";
    case 413:
        return "the body is over 64 KiB";
    case 414:
        return "the address is too long";
    case 429:
        return "too many requests at once from this address";
    case 431:
        return "the headers are too large";
    // Other statuses from 400 up, 500 for one, share this general sentence.
    default:
        return "the request failed";
    }
}

} // namespace

void ExplainRefusal(HttpResponse &response) {
    if (response.status >= 400 && response.body.empty()) {
        ReplyError(response, response.status, Reason(response.status));
    }
}
