// The rules of sending runs (send_rules.h), for the page's script
// (web/board_client.js), which calls them as Module['_zeku_board_...'].
// They are called while the game waits in the kit, so they answer at once
// from their arguments alone: no wait, no memory of the game's touched.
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

EMSCRIPTEN_KEEPALIVE int zeku_board_verdict_poll_millis() {
    return static_cast<int>(std::chrono::milliseconds(VerdictPollPause).count());
}

// 1 when the name is to be claimed again at once, 0 when the runs wait.
EMSCRIPTEN_KEEPALIVE int zeku_board_claim_again(int refusedKeys) {
    return ClaimAgainAfterRefusedKey(refusedKeys) ? 1 : 0;
}
}
