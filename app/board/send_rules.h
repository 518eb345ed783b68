// The rules of sending runs to the board, for the sender's core
// (sender_core.cpp), which the desktop and the page both drive:
// which answers mean "not now", how long to wait before the next try, and
// when a key the board does not know is worth claiming the name again.
#pragma once

#include <chrono>
#include <cstdint>

// Whether the board cannot take a request now but may later: no answer
// (status 0), 408, 429 or a server error. Any other refusal is its final
// word, and the run it was about is set aside in outbox/refused/.
bool IsPassingAnswer(long status);

// After `failures` failed tries in a row (1 or more): 2 s, doubled with each
// further failure, at most 5 minutes.
std::chrono::seconds RetryPause(int32_t failures);

// The wait before the next try: the growing pause, or longer when the
// board's Retry-After (`askedSeconds`, that of the latest answer) asks for
// it, but never more than an hour.
std::chrono::seconds PauseBeforeRetry(int32_t failures, long askedSeconds);

// How often the sender asks whether the board has played a run it follows
// (today's run, the last run).
constexpr std::chrono::seconds VerdictPollPause{1};

// A request refused with 401: the board no longer knows the key (the name
// was taken off, or it is a new board). The name is claimed again at once
// the first time since the last run the board took (`refusedKeys` counts
// the 401s since then, this one included); after that, the runs wait for
// the next try.
bool ClaimAgainAfterRefusedKey(int32_t refusedKeys);
