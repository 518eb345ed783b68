// What the options ask of the way to the board for the codes that bring a
// name from one device to another: a link code, which another device types
// to hold the name too; a new recovery code, which replaces the old one; and
// a link code typed here, which brings another device's name to this game.
// Asked and answered off the frame. The desktop's sender offers the way once
// it runs (app/board/board_link.cpp); in the browser the board's page makes
// the codes, and the options offer none.
#pragma once

#include <cstdint>
#include <string>

enum class BoardCode { Link, Recovery, Use };

// The answer to a code asked, handed over once: the code and, for a link
// code, the minutes it lasts; for a code used, the name this game now holds;
// or (`made` false) a one-line reason.
struct BoardCodeAnswer {
    bool made = false;
    std::string code;
    int64_t minutes = 0;
    std::string reason;
    std::string name;
};

struct BoardCodeWay {
    // `typed`: the letters of the code to use (BoardCode::Use).
    void (*ask)(BoardCode kind, const std::string &typed);
    // False while no answer waits.
    bool (*take)(BoardCodeAnswer &answer);
};

// From now on the options offer the codes, asked this way.
void OfferBoardCodes(BoardCodeWay way);
