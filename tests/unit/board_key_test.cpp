// The player's board key: made once from the system's random source, kept
// private, read back the same; a damaged key file is never overwritten.
#include "board_key.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Reads a whole file as text, so that the tests can compare the key file on disk with the key that
// LoadOrMakeBoardKey() returns.
std::string Contents(const std::string &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(BoardKey, IsMadeOncePrivateAndReadBack) {
    ScratchDirectory scratch;
    std::string key, again, error;
    ASSERT_TRUE(LoadOrMakeBoardKey("board-key", key, error)) << error;
    EXPECT_TRUE(IsBoardKey(key)) << key;
    struct stat info {};
    ASSERT_EQ(stat("board-key", &info), 0);
    // The mask removes the file type bits, leaving the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(Contents("board-key"), key + "\n");
    ASSERT_TRUE(LoadOrMakeBoardKey("board-key", again, error)) << error;
    EXPECT_EQ(again, key);

    std::string other;
    // A second path makes a second key, which would be equal if keys were constant.
    ASSERT_TRUE(LoadOrMakeBoardKey("other-key", other, error)) << error;
    EXPECT_NE(other, key);
}

// Covers a key one digit short, upper case, a letter outside hexadecimal, a second newline, an
// empty file and one far too long.
TEST(BoardKey, ADamagedKeyFileIsRefusedAndLeftAsItIs) {
    const std::string keyOf63 = std::string(63, 'a');
    for (const std::string &text :
         {keyOf63, std::string(64, 'A'), std::string(64, 'g'), std::string(64, 'a') + "\n\n",
          std::string(""), std::string(200, 'a')}) {
        SCOPED_TRACE(text);
        ScratchDirectory scratch;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load.
        std::ofstream("board-key") << text;
        std::string key, error;
        EXPECT_FALSE(LoadOrMakeBoardKey("board-key", key, error));
        EXPECT_NE(error.find("board-key"), std::string::npos) << error;
        EXPECT_EQ(Contents("board-key"), text);
    }
}
