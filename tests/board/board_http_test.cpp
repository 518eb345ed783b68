// The board's HTTP layer apart from its sockets: how many connections it
// holds, how a target is decoded, how routes are chosen, what a log line
// and a content type become, and a rate bucket's smallest burst.
#include "board_metrics.h"
#include "connection_limits.h"
#include "http_router.h"
#include "http_target.h"
#include "log_line.h"
#include "rate_limit.h"
#include "static_files.h"

#include <gtest/gtest.h>

TEST(BoardHttpTest, ConnectionsPastEitherCapAreRefusedUntilOthersClose) {
    ConnectionLimits limits(3, 2);
    EXPECT_TRUE(limits.Open("a"));
    EXPECT_TRUE(limits.Open("a"));
    EXPECT_FALSE(limits.Open("a")) << "a third from one address";
    EXPECT_TRUE(limits.Open("b"));
    EXPECT_FALSE(limits.Open("c")) << "a fourth in all";
    limits.Close("a");
    EXPECT_TRUE(limits.Open("c"));
    EXPECT_EQ(limits.OpenCount(), 3);
    limits.Close("never-opened");
    EXPECT_EQ(limits.OpenCount(), 3);
}

TEST(BoardHttpTest, TargetsAreDecodedIntoPathAndQuery) {
    struct Case {
        const char *target;
        bool readable;
        const char *path;
        std::multimap<std::string, std::string> params;
    };
    const Case cases[] = {
        {"/api/v1/board?limit=5&offset=0",
         true,
         "/api/v1/board",
         {{"limit", "5"}, {"offset", "0"}}},
        {"/api/v1/players/Ace%20Pilot", true, "/api/v1/players/Ace Pilot", {}},
        {"/a?x=1+2&&y&z=%41", true, "/a", {{"x", "1 2"}, {"y", ""}, {"z", "A"}}},
        {"/play/../../etc/passwd", true, "/etc/passwd", {}},
        {"/x%0Ay", true, "/x\ny", {}},
        {"/x%00y", false, "", {}},
        {"/a?x=%00", false, "", {}},
        {"http://elsewhere/", false, "", {}},
        {"//elsewhere/x", false, "", {}},
        {"*", false, "", {}},
    };
    for (const Case &c : cases) {
        std::string path;
        std::multimap<std::string, std::string> params;
        ASSERT_EQ(ParseTarget(c.target, path, params), c.readable) << c.target;
        if (c.readable) {
            EXPECT_EQ(path, c.path) << c.target;
            EXPECT_EQ(params, c.params) << c.target;
        }
    }
}

TEST(BoardHttpTest, RoutesMatchTheWholePathByMethod) {
    HttpRouter router;
    std::string seen;
    router.Get(R"(/runs/(\d+))", [&seen](const auto &request, auto &response) {
        seen = request.matches[1].str();
        response.set_content("run", "text/plain");
    });
    router.Delete(R"(/runs/(\d+))", [](const auto &, auto &) {});
    router.Otherwise([](const auto &, auto &response) { response.status = 204; });
    const struct {
        const char *method, *path;
        int status;
        const char *label;
    } cases[] = {
        {"GET", "/runs/12", 200, "/runs/*"},   {"HEAD", "/runs/12", 200, "/runs/*"},
        {"POST", "/runs/12", 405, "unrouted"}, {"GET", "/runs/12/x", 204, "page"},
        {"POST", "/nothing", 404, "unrouted"},
    };
    for (const auto &c : cases) {
        HttpRequest request;
        request.method = c.method;
        request.path = c.path;
        HttpResponse response;
        EXPECT_EQ(router.Route(request, response), c.label) << c.method << ' ' << c.path;
        EXPECT_EQ(response.status, c.status) << c.method << ' ' << c.path;
    }
    EXPECT_EQ(seen, "12");
    HttpRequest post;
    post.method = "POST";
    post.path = "/runs/1";
    HttpResponse refused;
    router.Route(post, refused);
    ASSERT_TRUE(refused.has_header("Allow"));
    EXPECT_NE(refused.body.find("not allowed"), std::string::npos) << refused.body;
}

TEST(BoardHttpTest, LogLinesEscapeWhatCouldEndOrColourThem) {
    EXPECT_EQ(LogSafe("/a\nb\r\x1b[2J\"\\\x7f ok"), "/a\\x0ab\\x0d\\x1b[2J\\x22\\x5c\\x7f ok");
}

TEST(BoardHttpTest, FilesGetTheContentTypeOfTheirName) {
    const std::pair<const char *, const char *> cases[] = {
        {"zeku.wasm", "application/wasm"},
        {"manifest.json", "application/manifest+json"},
        {"zeku.webmanifest", "application/manifest+json"},
        {"other.json", "application/json"},
        {"service-worker.js", "text/javascript; charset=utf-8"},
        {"index.html", "text/html; charset=utf-8"},
        {"zeku.data", "application/octet-stream"},
    };
    for (const auto &[name, type] : cases) {
        EXPECT_EQ(ContentTypeOf(name), type) << name;
    }
}

TEST(BoardHttpTest, RefusalsAreCountedByKind) {
    const std::pair<const char *, const char *> cases[] = {
        {"the play state differs from the recording (state hash 1, recorded 2)", "state"},
        {"score 128, the recording says 129", "score"},
        {"the game ends in game-over, the recording goes on to frame 400", "frames"},
        {"the game goes on, the recording in clear", "outcome"},
        {"its verification failed 3 times", "attempts"},
        {"this run is already on the board as run 7", "copy"},
        {"the file ends in its pads", "replay"},
    };
    for (const auto &[error, kind] : cases) {
        EXPECT_EQ(RefusalKind(error), kind) << error;
    }
}

TEST(BoardHttpTest, ABucketUnderOneTokenStillLetsTheFirstRequestThrough) {
    // --player-rate 0.05 (a burst of 10 x R) and --address-rate 0.1 (3 x R).
    const struct {
        double rate, burst;
        int wait;
    } cases[] = {{0.05, 0.5, 20}, {0.1, 0.3, 10}};
    for (const auto &c : cases) {
        RateLimit limit(c.rate, c.burst);
        const auto now = RateLimit::Clock::now();
        EXPECT_EQ(limit.Take("key", now), 0) << "the first at " << c.rate;
        EXPECT_EQ(limit.Take("key", now), c.wait) << "then one every " << c.wait << " s";
    }
}
