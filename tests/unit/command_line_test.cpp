// The game's command line: what each option stores, and what is refused
// before any window opens.
#include "command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Argument lists written as a user would type them go through the real parser, and the tests
// compare the stored options or the exact error text. The helper adds the program name in front,
// so each list holds only what follows it. Accepted lines are checked field by field, refused ones
// by their whole message, which makes the wording part of what is tested. The usage text is
// searched only for words it has to mention.
bool Parse(std::vector<const char *> arguments, Options &options, std::string &error) {
    // The vector is a copy, so the insertion leaves the caller's list alone. Unlike main's argv it
    // has no null pointer after the last entry, so the parser must go by the count.
    arguments.insert(arguments.begin(), "zeku");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), options, error);
}

TEST(CommandLineTest, NoOptionsStartTheGameAsUsual) {
    Options options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.version);
    EXPECT_TRUE(options.dataDir.empty());
}

TEST(CommandLineTest, OptionsAreStored) {
    Options options;
    std::string error;
    ASSERT_TRUE(Parse({"--data-dir", "saves", "--version", "--help"}, options, error)) << error;
    EXPECT_EQ(options.dataDir, "saves");
    EXPECT_TRUE(options.version);
    EXPECT_TRUE(options.help);

    Options joined;
    ASSERT_TRUE(Parse({"--data-dir=a b"}, joined, error)) << error;
    EXPECT_EQ(joined.dataDir, "a b");
    Options dashed;
    // After an equals sign anything is taken as the value, even text that looks like an option.
    // Written as two words, the same pair is refused in the table of wrong lines below.
    ASSERT_TRUE(Parse({"--data-dir=--version"}, dashed, error)) << error;
    EXPECT_EQ(dashed.dataDir, "--version");
    EXPECT_FALSE(dashed.version);

    Options display;
    ASSERT_TRUE(Parse({"--scale", "2", "--fullscreen"}, display, error)) << error;
    EXPECT_EQ(display.scale, 2);
    EXPECT_EQ(display.fullScreen, 1);
    // Parsing into the same options again overwrites the earlier values, and within one line the
    // later of two opposing options wins: --window after --fullscreen gives 0, and the scale goes
    // from 2 to 16.
    ASSERT_TRUE(Parse({"--fullscreen", "--window", "--scale=16"}, display, error)) << error;
    EXPECT_EQ(display.fullScreen, 0);
    EXPECT_EQ(display.scale, 16);
    Options board;
    ASSERT_TRUE(Parse({"--board", "https://board.example.org/", "--name=Ann B."}, board, error))
        << error;
    EXPECT_EQ(board.boardUrl, "https://board.example.org/");
    EXPECT_EQ(board.boardName, "Ann B.");
    Options seeded;
    ASSERT_TRUE(Parse({"--seed", "4294967295"}, seeded, error)) << error;
    // The separate flag is needed because every 32-bit number is a possible seed, which leaves no
    // spare value to mean that none was given.
    EXPECT_TRUE(seeded.seedGiven);
    EXPECT_EQ(seeded.seed, 4294967295u);
    Options untouched;
    ASSERT_TRUE(Parse({}, untouched, error));
    // Both defaults lie outside what an option can store: --scale refuses 0, and the window
    // options store 0 or 1. That keeps "not given" apart from an explicit --window.
    EXPECT_EQ(untouched.scale, 0);
    EXPECT_EQ(untouched.fullScreen, -1);
}

TEST(CommandLineTest, WrongCommandLinesAreRefusedWithAReason) {
    const struct {
        std::vector<const char *> arguments;
        const char *reason;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"saves"}, "unknown option 'saves'"},
        {{"--data-dir"}, "--data-dir needs a value DIR"},
        {{"--data-dir", "--version"}, "--data-dir needs a value DIR"},
        {{"--data-dir="}, "--data-dir: '' is not a valid DIR"},
        {{"--data-dir", ""}, "--data-dir: '' is not a valid DIR"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--help="}, "--help takes no value"},
        {{"--help={}"}, "--help takes no value"},
        {{"--scale", "0"}, "--scale: '0' is not a valid N"},
        {{"--scale", "17"}, "--scale: '17' is not a valid N"},
        {{"--scale", "2.5"}, "--scale: '2.5' is not a valid N"},
        {{"--scale"}, "--scale needs a value N"},
        {{"--window=yes"}, "--window takes no value"},
        {{"--board", "board.example.org"}, "--board: 'board.example.org' is not a valid URL"},
        {{"--board", "ftp://board"}, "--board: 'ftp://board' is not a valid URL"},
        {{"--name", " Ann"}, "--name: ' Ann' is not a valid NAME"},
        {{"--name", "a name longer than 24 chars"},
         "--name: 'a name longer than 24 chars' is not a valid NAME"},
        {{"--seed", "4294967296"}, "--seed: '4294967296' is not a valid N"},
        {{"--seed", "-1"}, "--seed: '-1' is not a valid N"},
        {{"--seed", "12a"}, "--seed: '12a' is not a valid N"},
        // An empty value takes nothing after it; a word no option takes comes first.
        {{"--data-dir=", "saves"}, "unknown option 'saves'"},
        {{"--scale", "2", "--scale", "0"}, "--scale: '0' is not a valid N"},
        {{"--"}, "unknown option '--'"},
        {{"-"}, "unknown option '-'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
    };
    for (const auto &c : cases) {
        Options options;
        std::string error;
        // A good value earlier on the line does not excuse a bad one later, as with --scale 2
        // followed by --scale 0. For an unknown option the message names only the part before the
        // equals sign, so --bogus=1 is reported as '--bogus'.
        EXPECT_FALSE(Parse(c.arguments, options, error)) << c.reason;
        EXPECT_EQ(error, c.reason);
    }
}

TEST(CommandLineTest, UsageNamesEveryOptionTheKeysAndTheDataFolder) {
    const std::string usage = Usage();
    for (const char *word : {"--data-dir DIR", "--help", "--version", "Escape", "XDG_DATA_HOME",
                             "--fullscreen", "--window", "--scale N", "F11", "XDG_CONFIG_HOME",
                             "--board URL", "--name NAME", "outbox/", "board-key"}) {
        // Only the presence of each word is checked, so the layout and order of the usage text can
        // change freely.
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    }
}

} // namespace
