// Where the player's board key may go. The key proves the name is the
// player's, so it never crosses a network unencrypted: plain http:// is for a
// board on this machine only.
#pragma once

#include <string>

// True for https://, and for http:// to 127.0.0.0/8, ::1 or localhost.
bool MayCarryKey(const std::string &url);

// Why a key is not sent to `url`, on one line: for standard error.
std::string KeyRefusal(const std::string &url);

// The same, short enough for a line of the options.
extern const char *const KeyRefusalNote;
