// What the board's JSON answers say, read without trusting them: a damaged,
// huge or hostile answer gives an empty reason or no seed, never a crash.
#pragma once

#include <cstdint>
#include <string>

// The board's reason for a refusal: its "error", with " (frame N)" when it
// names a frame; empty when the answer gives none.
std::string RefusalReason(const std::string &body);

// The seed of a POST /api/v1/seeds answer: {"seed": N, ...} with N an
// unsigned 32-bit number. False for anything else.
bool ReadIssuedSeed(const std::string &body, uint32_t &seed);
