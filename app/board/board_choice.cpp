/*
 * Lays the command line's values over the settings in place, then turns `send` off again if the
 * result can't be used, so a caller that carries on after false has a board that sends nothing.
 */
#include "board_choice.h"

#include "board_address.h"

bool ChooseBoard(BoardSettings &board, const std::string &optionUrl, const std::string &optionName,
                 std::string &error) {
    if (!optionUrl.empty()) {
        board.send = true;
        board.url = optionUrl;
    }
    // A name alone doesn't switch the board on.
    if (!optionName.empty()) {
        board.name = optionName;
    }
    if (!board.send) {
        return true;
    }
    if (board.url.empty() || board.name.empty()) {
        error = "the board is switched on without " +
                std::string(board.url.empty() ? "its address (url)" : "a name") +
                ": nothing is sent";
        board.send = false;
        return false;
    }
    if (!MayCarryKey(board.url)) {
        error = KeyRefusal(board.url);
        board.send = false;
        return false;
    }
    return true;
}
