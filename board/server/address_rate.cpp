/*
 * Lets a request outside /api/ through without touching the limit; any other takes from its
 * AddressKey's share, and a non-zero wait becomes the 429.
 */
#include "address_rate.h"

#include "address_key.h"
#include "json_reply.h"

bool OverAddressRate(BoardContext &context, const HttpRequest &request, HttpResponse &response) {
    if (request.path.compare(0, 5, "/api/") != 0) {
        return false;
    }
    const std::string address = AddressKey(request.remote_addr);
    if (const int wait = context.addressLimit.Take(address)) {
        ReplyTooMany(response, wait, "too many requests from " + address);
        return true;
    }
    return false;
}
