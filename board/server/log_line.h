// Text from outside written into the board's log: every byte outside
// printable ASCII (C0 and C1 controls, DEL, every byte of a non-ASCII
// character such as a right-to-left override), quotes and backslashes escaped
// as \xNN, so that no request can forge a line or turn a terminal's text.
#pragma once

#include <string>

std::string LogSafe(const std::string &text);
