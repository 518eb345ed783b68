// Where a page of the board starts: after the row of a score and a run id,
// written "SCORE:ID", or "SCORE:ID:RANK" with that row's rank, so that the
// rows after it are ranked on from it. A client reads it from one answer and
// sends it back in the next request.
#pragma once

#include <cstdint>
#include <string>

struct BoardCursor {
    int64_t score = 0, runId = 0;
    // 0: not known.
    int64_t rank = 0;
};

// False for anything but two or three decimal numbers of up to 18 digits
// joined by ':'.
bool ParseBoardCursor(const std::string &text, BoardCursor &cursor);
std::string BoardCursorText(const BoardCursor &cursor);
