/*
 * Turns a board position into text and back, with rank 0 standing for a missing third part.
 * "500:42" gives score 500, run 42 and rank 0, and is written back the same.
 */
#include "board_cursor.h"

#include <vector>

bool ParseBoardCursor(const std::string &text, BoardCursor &cursor) {
    std::vector<int64_t> parts;
    size_t at = 0;
    for (;;) {
        const size_t colon = text.find(':', at);
        const std::string part = text.substr(at, colon == std::string::npos ? colon : colon - at);
        // Eighteen digits always fit in int64_t, so stoll cannot overflow. An empty part refuses
        // "500:", and a fourth part is refused before it is stored.
        if (part.empty() || part.size() > 18 ||
            part.find_first_not_of("0123456789") != std::string::npos || parts.size() == 3) {
            return false;
        }
        parts.push_back(std::stoll(part));
        if (colon == std::string::npos) {
            break;
        }
        at = colon + 1;
    }
    if (parts.size() < 2) {
        return false;
    }
    cursor = {parts[0], parts[1], parts.size() == 3 ? parts[2] : 0};
    return true;
}

std::string BoardCursorText(const BoardCursor &cursor) {
    std::string text = std::to_string(cursor.score) + ":" + std::to_string(cursor.runId);
    return cursor.rank > 0 ? text + ":" + std::to_string(cursor.rank) : text;
}
