// How long the sender waits before it tries a board again that could not be
// reached, answered with a server error or asked it to slow down.
#pragma once

#include <chrono>
#include <cstdint>

// After `failures` failed tries in a row (1 or more): 2 s, doubled with each
// further failure, at most 5 minutes.
std::chrono::seconds RetryPause(int32_t failures);
