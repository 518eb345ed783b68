// A player's key: 256 random bits as 64 lower-case hex digits, shown to the
// player once; the board keeps only its SHA-256.
#pragma once

#include <string>

constexpr size_t PlayerKeyLength = 64;

// From the system's random source; empty if it fails.
std::string NewPlayerKey();
bool IsPlayerKey(const std::string &key);
// The SHA-256 of `bytes` in lower-case hex: a key's hash, a replay's digest.
std::string Sha256Hex(const std::string &bytes);
// Random bits from the system's source; false if it fails.
bool RandomBytes(void *bytes, size_t count);
