// The rules of sending runs (send_rules.h), for the page's script
// (web/board_client.js), which calls them as Module['_zeku_board_...'].
// These answer at once and never reach a wait.
#include "send_rules.h"

#include <algorithm>
#include <emscripten.h>

extern "C" {

EMSCRIPTEN_KEEPALIVE int zeku_board_passing(int status) {
    return IsPassingAnswer(status) ? 1 : 0;
}

// `askedSeconds` is the script's reading of Retry-After: any number, NaN
// read as none.
EMSCRIPTEN_KEEPALIVE int zeku_board_retry_pause(int failures, double askedSeconds) {
    const double asked = askedSeconds > 0 ? std::min(askedSeconds, 1e9) : 0;
    return static_cast<int>(PauseBeforeRetry(failures, static_cast<long>(asked)).count());
}

// 1 when the name is to be claimed again at once, 0 when the runs wait;
// `refusedKeys` is the count so far, and the script keeps the count + 1.
EMSCRIPTEN_KEEPALIVE int zeku_board_claim_again(int refusedKeys) {
    int32_t count = refusedKeys;
    return ClaimAgainAfterRefusedKey(count) ? 1 : 0;
}
}
