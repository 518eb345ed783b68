// Reading the board's answers and pacing the retries: what the sender does
// with a refusal, a seed and a board that is down.
#include "board_answer.h"
#include "send_rules.h"

#include <gtest/gtest.h>

// Literal JSON bodies and bare status numbers go into the sender's reading and pacing functions,
// and the results are compared with written-out answers. The readers return whether a body was
// usable and hand the value back through an out parameter, so many cases check both the return
// value and what is left in that variable. The tables mix good bodies with near misses such as
// wrong types, values just out of range and an HTML error page. The pacing tests need no clock,
// because the functions return a duration instead of sleeping.
TEST(BoardAnswer, RefusalReasonsAreReadWithoutTrustingTheAnswer) {
    const struct {
        const char *body;
        const char *reason;
    } cases[] = {
        {R"({"error": "the replay ends at frame 10, not 20", "frame": 10})",
         "the replay ends at frame 10, not 20 (frame 10)"},
        {R"({"error": "the name is taken"})", "the name is taken"},
        {R"({"error": "two\nlines"})", "two lines"},
        {R"({"error": "\u001b[2Jcleared\r\u0007\u007f"})", " [2Jcleared   "},
        {R"({"error": "\u009b31mred \u202eoga \u2028line"})", "?31mred ?oga ?line"},
        {R"({"error": "caf\u00e9 \ud83d\ude00"})", "caf? ?"},
        {R"({"error": 42})", ""},
        {R"({"error": "x", "frame": -3})", "x"},
        {R"(["error"])", ""},
        {"<html>502 Bad Gateway</html>", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(RefusalReason(c.body), c.reason);
    }
    EXPECT_EQ(RefusalReason(R"({"error": ")" + std::string(5000, 'x') + "\"}").size(), 200u);
    std::string wide;
    for (int k = 0; k < 300; ++k) {
        wide += "\xc3\xa9";
    }
    // The limit counts characters of the result, not bytes of the answer: 300 two-byte letters are
    // 600 bytes and still give 200 marks. Cutting the raw text at 200 bytes would leave only 100.
    EXPECT_EQ(RefusalReason(R"({"error": ")" + wide + "\"}"), std::string(200, '?'));
}

TEST(BoardAnswer, OnlyAnUnsigned32BitSeedIsTaken) {
    const struct {
        const char *body;
        bool taken;
        uint32_t seed;
    } cases[] = {
        {R"({"seed": 4294967295, "expires": "2026-12-16T00:00:00Z"})", true, 4294967295u},
        {R"({"seed": 0})", true, 0},
        {R"({"seed": 4294967296})", false, 0},
        {R"({"seed": -1})", false, 0},
        {R"({"seed": 1.5})", false, 0},
        {R"({"seed": "12"})", false, 0},
        {R"({"seeds": 12})", false, 0},
        {"12", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        uint32_t seed = 0;
        // A seed of 0 is valid, so only the return value tells it from a refusal. A refused body
        // must also leave the variable at 0; -1 wrapped to 32 bits would show up as 4294967295.
        EXPECT_EQ(ReadIssuedSeed(c.body, seed), c.taken);
        EXPECT_EQ(seed, c.seed);
    }
}

TEST(BoardAnswer, CodesAreTakenOnlyInTheirGroupsOfCapitals) {
    const struct {
        const char *body;
        bool taken;
    } cases[] = {
        {R"({"code": "WDJB-MJHT", "expires": "2027-01-04T04:06:47Z", "minutes": 10})", true},
        {R"({"code": "WDJB-MJHT", "minutes": 0})", false},
        {R"({"code": "WDJB-MJHT", "minutes": 61})", false},
        {R"({"code": "WDJB-MJHT"})", false},
        {R"({"code": "wdjb-mjht", "minutes": 10})", false},
        {R"({"code": "WDJBMJHT", "minutes": 10})", false},
        {R"({"code": "WDJB-MJHT\n", "minutes": 10})", false},
        {R"({"code": "", "minutes": 10})", false},
        {R"({"code": 12, "minutes": 10})", false},
        {"[]", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        std::string code;
        int64_t minutes = 0;
        // Ten minutes is accepted while 0, 61 and a missing count are refused, even though the
        // code itself is well formed. The code must stay empty on every refusal, so a caller
        // cannot show half-checked text.
        EXPECT_EQ(ReadLinkCode(c.body, code, minutes), c.taken);
        EXPECT_EQ(code, c.taken ? "WDJB-MJHT" : "");
    }
    std::string recovery;
    EXPECT_TRUE(ReadRecoveryCode(R"({"name": "Ace", "recovery": "XGFHP-JFPNT-PVDXN-GBPJM-GCDWX"})",
                                 recovery));
    EXPECT_EQ(recovery, "XGFHP-JFPNT-PVDXN-GBPJM-GCDWX");
    // The second body has the right total length but its first hyphen sits one place late, so
    // checking length and alphabet alone would let it through. The last two show that a link code
    // does not pass for a recovery code, under either key.
    for (const char *body : {R"({"recovery": "XGFHP-JFPNT-PVDXN-GBPJM-GCDW"})",
                             R"({"recovery": "XGFHPJ-FPNT-PVDXN-GBPJM-GCDWX"})",
                             R"({"recovery": "WDJB-MJHT"})", R"({"code": "WDJB-MJHT"})"}) {
        EXPECT_FALSE(ReadRecoveryCode(body, recovery)) << body;
    }
}

TEST(BoardAnswer, ARunsVerdictIsKnownOnlyOnceTheBoardHasPlayedIt) {
    const struct {
        const char *body;
        bool known;
        int64_t score, rank, dailyRank;
        const char *refusal;
    } cases[] = {
        {R"({"id": 4, "status": "verified", "score": 128, "rank": 12, "daily": null})", true, 128,
         12, 0, ""},
        {R"({"status": "verified", "score": 90, "rank": null, "daily_rank": 3})", true, 90, 0, 3,
         ""},
        {R"({"status": "refused", "score": 0, "error": "the pads end early", "frame": 7})", true, 0,
         0, 0, "the pads end early (frame 7)"},
        {R"({"status": "pending", "score": null, "rank": null})", false, 0, 0, 0, ""},
        {R"({"status": "verified", "score": -5, "rank": -1})", true, 0, 0, 0, ""},
        {R"({"status": "verified", "score": "128", "rank": 1e300})", true, 0, 0, 0, ""},
        {R"({"status": 1})", false, 0, 0, 0, ""},
        {"<html>502 Bad Gateway</html>", false, 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        RunVerdict verdict;
        EXPECT_EQ(ReadRunVerdict(c.body, verdict), c.known);
        // The fields are compared only for a verified or refused run. Within those, a number that
        // is null, negative, a string or as large as 1e300 reads as 0 and does not make the
        // verdict unknown, so a rank of 0 means that no usable rank was given.
        if (c.known) {
            EXPECT_EQ(verdict.score, c.score);
            EXPECT_EQ(verdict.rank, c.rank);
            EXPECT_EQ(verdict.dailyRank, c.dailyRank);
            EXPECT_EQ(verdict.refusal, c.refusal);
        }
    }
}

TEST(BoardAnswer, ADailyRunIdNeedsTheDayAsWellAsTheId) {
    int64_t id = 0;
    EXPECT_TRUE(ReadRunId(R"({"id": 7, "status": "pending"})", id));
    EXPECT_EQ(id, 7);
    // Back to 0 so that the 7 read above cannot hide a write by the refused call below.
    id = 0;
    EXPECT_FALSE(ReadDailyRunId(R"({"id": 8, "status": "pending"})", id));
    EXPECT_EQ(id, 0) << "a run that is not the day's leaves the daily run's id alone";
    EXPECT_TRUE(ReadDailyRunId(R"({"id": 9, "daily": "2027-01-04"})", id));
    EXPECT_EQ(id, 9);
    EXPECT_FALSE(ReadRunId(R"({"id": -1})", id));
}

TEST(RetryPause, DoublesFromTwoSecondsUpToFiveMinutes) {
    // The pause is 2 to the power of the failure count, capped at 300 seconds: eight failures give
    // 256, and the ninth would give 512 and is cut to 300.
    const int64_t expected[] = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (int32_t failures = 1; failures <= 10; ++failures) {
        EXPECT_EQ(RetryPause(failures).count(), expected[failures - 1]) << failures;
    }
    // Two to the power of a million fits no integer type, so the cap has to take effect before the
    // doubling overflows.
    EXPECT_EQ(RetryPause(1000000).count(), 300);
}

TEST(SendRules, OnlyNoAnswerTimeoutsSlowDownsAndServerErrorsPass) {
    for (long status : {0L, 408L, 429L, 500L, 502L, 503L, 599L}) {
        EXPECT_TRUE(IsPassingAnswer(status)) << status;
    }
    // 499 sits just below the server errors and 599 above is their last value, so the two lists
    // pin both the lower edge and the top of that range.
    for (long status : {200L, 400L, 401L, 403L, 404L, 409L, 413L, 422L, 499L}) {
        EXPECT_FALSE(IsPassingAnswer(status)) << status;
    }
}

TEST(SendRules, RetryAfterLengthensThePauseUpToAnHour) {
    struct Case {
        int32_t failures;
        long asked;
        int64_t pause;
    };
    // The result is the longer of the normal pause and the board's request, with the request cut
    // to 3600. After three failures the normal pause is 8, so a request for 5 changes nothing and
    // one for 9 gives 9. Zero and negative requests leave the normal pause.
    for (const Case &c : {Case{1, 0, 2}, Case{1, -30, 2}, Case{3, 5, 8}, Case{3, 9, 9},
                          Case{1, 3600, 3600}, Case{1, 86400, 3600}, Case{20, 60, 300}}) {
        EXPECT_EQ(PauseBeforeRetry(c.failures, c.asked).count(), c.pause)
            << c.failures << " failures, asked " << c.asked;
    }
}

TEST(SendRules, ARefusedKeyIsClaimedAgainOnceThenWaits) {
    // The argument counts refusals starting from 1, and only the first one allows an immediate new
    // claim.
    EXPECT_TRUE(ClaimAgainAfterRefusedKey(1));
    EXPECT_FALSE(ClaimAgainAfterRefusedKey(2));
    EXPECT_FALSE(ClaimAgainAfterRefusedKey(3));
}
