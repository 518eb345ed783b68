// The key that proves to the board that a name is this player's: made once
// by the game from the system's random source and kept in the data folder.
#pragma once

#include <string>

// 64 lower-case hexadecimal digits: 256 bits.
bool IsBoardKey(const std::string &text);

// The key kept in the file at `path` (64 hex digits, a line end allowed);
// when the file is missing, a new key, written there crash-safe with mode
// 0600. False with a reason when the file holds no key or cannot be read or
// written: a damaged key file is left as it is.
bool LoadOrMakeBoardKey(const std::string &path, std::string &key, std::string &error);

// `count` bytes of the system's random source as 2 x `count` lower-case hex
// digits. False with a reason when the source gives nothing.
bool RandomHex(size_t count, std::string &hex, std::string &error);
