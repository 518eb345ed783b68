// The player's key goes to a board over https://, or over plain http:// only
// to this machine; a board at any other plain address is not switched on.
#include "board_address.h"
#include "board_choice.h"

#include <gtest/gtest.h>

// Pins which board addresses may receive the player's key: MayCarryKey() judges the URL alone, and
// ChooseBoard() turns sending on or explains in its error text why not.
TEST(BoardAddress, PlainHttpCarriesTheKeyOnlyToThisMachine) {
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8650", true},
        {"http://127.0.0.1", true},
        {"http://127.255.0.9/board", true},
        {"http://localhost:8650/", true},
        {"http://LocalHost", true},
        {"http://[::1]:8650/api", true},
        {"http://[::1]", true},
        {"http://player@127.0.0.1:8650", true},
        {"https://board.example.org", true},
        {"https://192.0.2.7:8443/board", true},
        {"http://board.example.org", false},
        {"http://192.0.2.7:8650", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0.1.example.org", false},
        {"http://localhost.example.org:8650", false},
        {"http://127.0.0.1@example.org/", false},
        {"http://example.org/127.0.0.1", false},
        {"http://example.org?localhost", false},
        {"http://[::2]:8650", false},
        {"http://[::1", false},
        {"http://0x7f000001", false},
        {"http://", false},
        {"ftp://127.0.0.1", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MayCarryKey(c.url), c.allowed) << c.url;
    }
}

TEST(BoardAddress, ABoardAtAPlainAddressElsewhereIsNotSwitchedOn) {
    BoardSettings board;
    board.name = "Ann";
    std::string error;
    EXPECT_FALSE(ChooseBoard(board, "http://board.example.org", "", error));
    EXPECT_FALSE(board.send);
    EXPECT_NE(error.find("http://board.example.org would get the player's key unencrypted"),
              std::string::npos)
        << error;
    // The reason has to fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Cleared so that a failure of the next call prints its own message and not the one expected
    // above.
    error.clear();
    EXPECT_TRUE(ChooseBoard(board, "https://board.example.org", "", error)) << error;
    EXPECT_TRUE(board.send);
}
