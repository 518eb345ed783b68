// What the board reads before it stores anything, and how it limits floods.
#include "address_key.h"
#include "board_cursor.h"
#include "board_sql.h"
#include "intake.h"
#include "rate_limit.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed inputs to the board's parsers, its rate limiter and its SQL expansion and compares
// the answers, without opening a database or sleeping. Most tests walk a table that pairs an input
// with what is expected of it. The parsers return whether they accept the text and write what they
// read, or a reason, into arguments passed by reference. The key here is 64 lower-case characters,
// a shape that both the name claim and the bearer header accept.
const std::string Key(64, 'a');

TEST(BoardIntakeTest, AnAddressCountsAsItselfOnIPv4AndAsItsSlash64OnIPv6) {
    // The two addresses under 2001:db8:1:2 share their first four groups and so one key, while 1:3
    // differs in the fourth and gets its own. Text that is no address comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto &[address, key] : cases) {
        EXPECT_EQ(AddressKey(address), key) << address;
    }
}

TEST(BoardIntakeTest, ACursorIsTwoOrThreeNumbersJoinedByColons) {
    // An empty second text means the cursor is refused. "007:1:0" comes back as "7:1": leading
    // zeros go, and a third number of zero is not written. Eighteen nines pass, but the next
    // number up, with nineteen digits, does not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"7200:81234", "7200:81234"},
        {"7200:81234:50", "7200:81234:50"},
        {"0:0", "0:0"},
        {"007:1:0", "7:1"},
        {"999999999999999999:1", "999999999999999999:1"},
        {"1000000000000000000:1", ""},
        {"7200", ""},
        {"7200:", ""},
        {":1", ""},
        {"1:2:3:4", ""},
        {"-1:2", ""},
        {"1:2:", ""},
        {"1 :2", ""},
        {"", ""},
    };
    for (const auto &[text, readBack] : cases) {
        BoardCursor cursor;
        EXPECT_EQ(ParseBoardCursor(text, cursor), !readBack.empty()) << text;
        if (!readBack.empty()) {
            EXPECT_EQ(BoardCursorText(cursor), readBack);
        }
    }
}

TEST(BoardIntakeTest, ANameClaimIsAnObjectWithAValidNameAndMaybeAKey) {
    struct Case {
        std::string body;
        bool accepted;
        std::string name, key;
    };
    // Twenty-four letters pass as a name and twenty-five do not. The last body is built with its
    // length, 3, because a plain literal would end at the zero byte.
    const std::vector<Case> cases = {
        {R"({"name": "Ann"})", true, "Ann", ""},
        {R"({"name": "A-n_n. 2", "key": ")" + Key + R"("})", true, "A-n_n. 2", Key},
        {R"({"name": "abcdefghijklmnopqrstuvwx"})", true, "abcdefghijklmnopqrstuvwx", ""},
        {R"({"name": "abcdefghijklmnopqrstuvwxy"})", false, "", ""},
        {R"({"name": " Ann"})", false, "", ""},
        {R"({"name": "Ann\n"})", false, "", ""},
        {R"({"name": "Ann", "key": ")" + std::string(64, 'A') + R"("})", false, "", ""},
        {R"({"name": "Ann", "key": 5})", false, "", ""},
        {R"({"name": null})", false, "", ""},
        {R"("Ann")", false, "", ""},
        {"{\"name\": \"Ann\"", false, "", ""},
        {std::string("\xff\xfe\0", 3), false, "", ""},
    };
    for (const Case &c : cases) {
        NameClaimRequest claim;
        std::string error;
        EXPECT_EQ(ParseNameClaim(c.body, claim, error), c.accepted) << c.body;
        if (c.accepted) {
            EXPECT_EQ(claim.name, c.name);
            EXPECT_EQ(claim.key, c.key);
        } else {
            EXPECT_FALSE(error.empty()) << c.body;
        }
    }
}

TEST(BoardIntakeTest, OnlyABearerKeyAuthorizes) {
    std::string key;
    EXPECT_TRUE(BearerKey("Bearer " + Key, key));
    EXPECT_EQ(key, Key);
    // The scheme's case matters, and a trailing space or a key of 63 characters is enough to
    // refuse.
    const std::vector<std::string> refused = {"",
                                              "Bearer",
                                              "Basic " + Key,
                                              "bearer " + Key,
                                              "Bearer " + Key + " ",
                                              "Bearer " + Key.substr(1)};
    for (const std::string &header : refused) {
        EXPECT_FALSE(BearerKey(header, key)) << header;
    }
}

TEST(BoardIntakeTest, AReplayOfAnotherGamesRulesIsRefusedSayingWhich) {
    const std::string header = "zeku-replay 1\ngame 0.9.0\nseed 1\nframes 1\nscore 0\n"
                               "outcome quit\ndate 2026-12-14T10:00:00+0000\nbest no\n\n16\n";
    Replay replay;
    std::string error;
    EXPECT_FALSE(AcceptReplay(header, replay, error));
    EXPECT_NE(error.find("'0.9.0' plays by other rules"), std::string::npos) << error;
    // Only the version changes, so the acceptance below shows that nothing else in the header
    // caused the refusal.
    std::string today = header;
    today.replace(today.find("0.9.0"), 5, GameVersion);
    EXPECT_TRUE(AcceptReplay(today, replay, error)) << error;
}

TEST(BoardIntakeTest, ARateLimitLetsABurstThroughThenOneARate) {
    // Two a second with a burst of three: half a second gives back one, so at 500 ms one call
    // passes and the next is refused. The time is an argument, so nothing has to wait.
    RateLimit limit(2, 3);
    const auto start = RateLimit::Clock::now();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(limit.Take("a", start), 0);
    }
    EXPECT_EQ(limit.Take("a", start), 1) << "the burst is spent";
    EXPECT_EQ(limit.Take("b", start), 0) << "another address has its own";
    EXPECT_EQ(limit.Take("a", start + std::chrono::milliseconds(500)), 0);
    EXPECT_EQ(limit.Take("a", start + std::chrono::milliseconds(500)), 1);
    EXPECT_EQ(RateLimit(0, 0).Take("a", start), 0) << "no limit";
}

TEST(BoardIntakeTest, PostgresParametersAreNumberedAndTheDialectsSpelt) {
    EXPECT_EQ(ExpandSql("SELECT ? + ? WHERE t < {NOW} {SKIP_LOCKED}", SqlDialect::Postgres),
              "SELECT $1 + $2 WHERE t < CAST(EXTRACT(EPOCH FROM now()) AS BIGINT) FOR UPDATE SKIP "
              "LOCKED");
    // SQLite keeps its question marks, and the lock clause becomes nothing, which leaves the space
    // before it at the end.
    EXPECT_EQ(ExpandSql("SELECT ? WHERE t < {NOW} {SKIP_LOCKED}", SqlDialect::Sqlite),
              "SELECT ? WHERE t < unixepoch() ");
}

} // namespace
