// Text from outside written into the board's log: control characters, quotes
// and backslashes escaped as \xNN, so that no request can forge a line.
#pragma once

#include <string>

std::string LogSafe(const std::string &text);
