/*
 * Copies text byte by byte, escaping what could upset a log line.
 */
#include "log_line.h"

#include <cstdio>

std::string LogSafe(const std::string &text) {
    std::string safe;
    safe.reserve(text.size());
    for (const char c : text) {
        // Unsigned, since a negative char would print as more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            safe += escaped;
        } else {
            safe += c;
        }
    }
    return safe;
}
