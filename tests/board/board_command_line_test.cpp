// zeku-board's command line: the server's options with their suffixes,
// repeats and addresses, and the moderate subcommand's words, as an operator
// types them; and what is refused before the board opens anything.
#include "board_options.h"

#include <boost/asio/ip/address.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a program name in front, where a real command line has argv[0], so the tests list only the
// words after it. `arguments` is a copy, so the insertion leaves the caller's table as it was.
bool Parse(std::vector<const char *> arguments, BoardCommandLine &line, std::string &error) {
    arguments.insert(arguments.begin(), "zeku-board");
    return ParseBoardCommandLine(static_cast<int>(arguments.size()), arguments.data(), line, error);
}

// make_address throws on malformed text, so a mistyped address fails the test instead of passing
// for an untrusted one.
bool Trusts(const BoardOptions &options, const char *address) {
    return options.trustedProxies.Trusts(boost::asio::ip::make_address(address));
}

TEST(BoardCommandLineTest, NoOptionsServeWithTheDefaults) {
    BoardCommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({}, line, error)) << error;
    EXPECT_FALSE(line.moderate);
    EXPECT_EQ(line.options.host, "127.0.0.1");
    EXPECT_EQ(line.options.port, 8650);
    // 33554432 bytes, or 32 MiB.
    EXPECT_EQ(line.options.playerStorage, int64_t{32} << 20);
    EXPECT_TRUE(line.options.trustedProxies.Empty());
}

// The proxies' addresses are only read (blocks of the loopback and of the
// documentation's IPv6 range): nothing is sent to them.
TEST(BoardCommandLineTest, OptionsAreStored) {
    BoardCommandLine line;
    std::string error;
    // Mixes both spellings, "--option value" and "--option=value", so that each is seen to reach
    // the same fields.
    ASSERT_TRUE(
        Parse({"--listen", "[::1]:0", "--database=postgresql://zeku@/board", "--workers", "3",
               "--player-storage", "64K", "--address-bytes-per-day=5M", "--address-rate", "0.5",
               "--trusted-proxy", "127.1.0.0/16", "--trusted-proxy=2001:db8::/32",
               "--metrics-from-anywhere", "--keep-refused", "0", "--workers", "4"},
              line, error))
        << error;
    const BoardOptions &options = line.options;
    // The brackets set the IPv6 address apart from the port and are not part of the stored host.
    EXPECT_EQ(options.host, "::1");
    EXPECT_EQ(options.port, 0);
    EXPECT_EQ(options.database, "postgresql://zeku@/board");
    EXPECT_EQ(options.workers, 4) << "the last of a repeated option wins";
    // K counts 1024 bytes and M 1048576, so 64K is 65536 and 5M is 5242880.
    EXPECT_EQ(options.playerStorage, 64 << 10);
    EXPECT_EQ(options.addressBytesPerDay, 5 << 20);
    EXPECT_EQ(options.addressRate, 0.5);
    // A plain 0 is accepted here, while the table of refusals below has "-0" for the same option.
    EXPECT_EQ(options.keepRefusedDays, 0);
    EXPECT_TRUE(options.metricsFromAnywhere);
    EXPECT_TRUE(Trusts(options, "127.1.200.3") && Trusts(options, "2001:db8::7"))
        << "every --trusted-proxy is kept";
    // Also a loopback address, but its second byte is 2 and not 1, so it falls outside the /16.
    EXPECT_FALSE(Trusts(options, "127.2.0.1"));
}

// Each refusal, and whether it was moderate's (whose usage is shown then).
TEST(BoardCommandLineTest, MalformedLinesAreRefusedWithTheReason) {
    // `error` is the whole message, so a change of wording in the parser has to be made here too.
    // Several values sit at an edge: 65536 is one more than the highest port, and " 4", "+80" and
    // "-0" are spellings that common number readers accept. An entry that leaves out `moderate`
    // expects false.
    const struct {
        std::vector<const char *> arguments;
        const char *error;
        bool moderate = false;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"serve"}, "unknown option 'serve'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"--listen"}, "--listen needs a value ADDRESS:PORT"},
        {{"--database", "--help"}, "--database needs a value URL"},
        {{"--help=yes"}, "--help takes no value"},
        {{"--listen", "8650"}, "bad value '8650' for --listen"},
        {{"--listen", ":8650"}, "bad value ':8650' for --listen"},
        {{"--listen", "127.0.0.1:65536"}, "bad value '127.0.0.1:65536' for --listen"},
        {{"--listen", "127.0.0.1:+80"}, "bad value '127.0.0.1:+80' for --listen"},
        {{"--player-storage", "32G"}, "bad value '32G' for --player-storage"},
        {{"--player-storage", "2000000M"}, "bad value '2000000M' for --player-storage"},
        {{"--address-bytes-per-day", "M"}, "bad value 'M' for --address-bytes-per-day"},
        {{"--address-rate", "-1"}, "bad value '-1' for --address-rate"},
        {{"--player-rate", "nan"}, "bad value 'nan' for --player-rate"},
        {{"--workers", "0"}, "bad value '0' for --workers"},
        {{"--workers", " 4"}, "bad value ' 4' for --workers"},
        {{"--keep-refused", "-0"}, "bad value '-0' for --keep-refused"},
        {{"--lease", "3601"}, "bad value '3601' for --lease"},
        {{"--site="}, "bad value '' for --site"},
        {{"--trusted-proxy", "127.0.0.1", "--trusted-proxy", "proxy.invalid"},
         "bad value 'proxy.invalid' for --trusted-proxy"},
        {{"--database", "mysql://board"},
         "the database 'mysql://board' is neither sqlite:PATH nor postgresql://..."},
        {{"moderate", "log", "--database"}, "--database needs a value URL", true},
        {{"moderate", "--database", "board.sqlite", "log"},
         "the database 'board.sqlite' is neither sqlite:PATH nor postgresql://...",
         true},
        {{"--workers", "2", "moderate", "log"}, "--workers cannot go with moderate", true},
    };
    for (const auto &c : cases) {
        // Fresh for each case, so that neither a message nor a flag left by one refusal can
        // satisfy the next.
        BoardCommandLine line;
        std::string error;
        EXPECT_FALSE(Parse(c.arguments, line, error)) << c.error;
        EXPECT_EQ(error, c.error);
        // The flag has to be right even though parsing failed. In the last case the offending
        // --workers stands before the word moderate, and the refusal still counts as moderate's.
        EXPECT_EQ(line.moderate, c.moderate) << c.error;
    }
}

TEST(BoardCommandLineTest, ModerateTakesItsOwnOptionsAndEveryOtherWord) {
    BoardCommandLine line;
    std::string error;
    // Only the first "moderate" chooses the subcommand; the second is an ordinary word. --database
    // is taken out from among the words together with its value, while "--lease=", which resembles
    // a server option, stays a word. "-hid behind --workers" is a single argument, so neither the
    // -h at its start nor the option name inside it counts.
    ASSERT_TRUE(Parse({"moderate", "restrict", "--database", "sqlite:board.sqlite", "moderate",
                       "-hid behind --workers", "--lease="},
                      line, error))
        << error;
    EXPECT_TRUE(line.moderate);
    EXPECT_EQ(line.moderation.database, "sqlite:board.sqlite");
    EXPECT_FALSE(line.moderation.help);
    EXPECT_EQ(
        line.moderation.words,
        (std::vector<std::string>{"restrict", "moderate", "-hid behind --workers", "--lease="}))
        << "each word as given, whatever it looks like";

    // A separate line, because the first already holds words and would hide whether -h adds any.
    BoardCommandLine help;
    ASSERT_TRUE(Parse({"moderate", "-h"}, help, error)) << error;
    EXPECT_TRUE(help.moderation.help);
    EXPECT_TRUE(help.moderation.words.empty());
}

} // namespace
