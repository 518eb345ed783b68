// The board's HTTP layer apart from its sockets: how many connections it
// holds, who a request comes from behind a proxy, which encoding a file is
// sent in, how a target is decoded, how routes are chosen, what a log line
// and a content type become, and a rate bucket's smallest burst.
#include "board_metrics.h"
#include "client_address.h"
#include "connection_limits.h"
#include "file_representation.h"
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
    // Only two are open here, so the cap per address refuses this one. A refusal must not be
    // counted: a total of three would turn "b" away next.
    EXPECT_FALSE(limits.Open("a")) << "a third from one address";
    EXPECT_TRUE(limits.Open("b"));
    // "c" has none open; the two of "a" and the one of "b" fill the total of 3.
    EXPECT_FALSE(limits.Open("c")) << "a fourth in all";
    limits.Close("a");
    EXPECT_TRUE(limits.Open("c"));
    EXPECT_EQ(limits.OpenCount(), 3);
    // Closing an address that holds nothing must not lower the total, or more than three could
    // then be open at once.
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
        {"/players/%C3%A9", true, "/players/\xc3\xa9", {}},
        {"/x%E2%80%AEy",
         true,
         "/x\xe2\x80\xae"
         "y",
         {}},
        // Not UTF-8: a lone byte, a cut character, an overlong '/', a surrogate.
        {"/api/v1/players/%FF", false, "", {}},
        {"/x%E2%80", false, "", {}},
        {"/x%C0%AF", false, "", {}},
        {"/x%ED%A0%80", false, "", {}},
        {"/a?name=%FE", false, "", {}},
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
    // 204 is set nowhere else here, so it shows that this handler answered.
    router.Otherwise([](const auto &, auto &response) { response.status = 204; });
    // HEAD is served by the GET route. A known path with the wrong method gives 405; the extra
    // "/x" keeps the pattern from matching, so that GET reaches the fallback, while a POST that
    // matches nothing gets 404 without it.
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
    // HTTP requires a 405 answer to carry Allow; its presence is checked, not the methods it
    // lists.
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
    // A C1 control (CSI) and a right-to-left override, byte by byte.
    EXPECT_EQ(LogSafe("/\xc2\x9b"
                      "2J/\xe2\x80\xae"
                      "exe.txt"),
              "/\\xc2\\x9b2J/\\xe2\\x80\\xaeexe.txt");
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
        {"the verifier ran out of time", "time"},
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
        // Whole seconds for one token to refill: 1 / 0.05 = 20 and 1 / 0.1 = 10.
        int wait;
    } cases[] = {{0.05, 0.5, 20}, {0.1, 0.3, 10}};
    for (const auto &c : cases) {
        RateLimit limit(c.rate, c.burst);
        // Both calls share one instant, so nothing refills between them and the wait comes out
        // exact.
        const auto now = RateLimit::Clock::now();
        EXPECT_EQ(limit.Take("key", now), 0) << "the first at " << c.rate;
        EXPECT_EQ(limit.Take("key", now), c.wait) << "then one every " << c.wait << " s";
    }
}

// Behind 127.0.0.1 and 127.10.0.0/16 (and ::1): what each X-Forwarded-For,
// as a client could forge it or a proxy would write it, makes of the client.
// The addresses are only parsed (the documentation ranges and blocks of the
// loopback): nothing is sent to any of them.
TEST(BoardHttpTest, TheClientIsTheLastForwardedAddressNoProxyOfOursWrote) {
    TrustedProxies proxies;
    for (const char *proxy : {"127.0.0.1", "127.10.0.0/16", "::1"}) {
        ASSERT_TRUE(proxies.Add(proxy)) << proxy;
    }
    for (const char *bad :
         {"", "127.10.0.0/33", "127.10.0.1/8/1", "proxy.invalid", "::1/129", "1.2.3"}) {
        EXPECT_FALSE(proxies.Add(bad)) << bad;
    }
    struct Case {
        const char *peer;
        std::vector<std::string> forwardedFor;
        const char *client;
    };
    const Case cases[] = {
        {"127.0.0.1", {"203.0.113.5"}, "203.0.113.5"},
        {"127.0.0.1", {}, "127.0.0.1"},
        // What the client wrote stands left of what the proxy appended.
        {"127.0.0.1", {"198.51.100.1, 203.0.113.5"}, "203.0.113.5"},
        // A chain of our own proxies is walked through, however spaced.
        {"127.0.0.1", {"203.0.113.5 ,\t127.10.2.3,127.10.9.9"}, "203.0.113.5"},
        // Several headers are one list, in the order they came.
        {"127.0.0.1", {"198.51.100.1", "203.0.113.5, 127.10.2.3"}, "203.0.113.5"},
        {"127.0.0.1", {"203.0.113.5", ""}, "127.0.0.1"},
        // Garbage ends the walk at the last hop that is ours.
        {"127.0.0.1", {"203.0.113.5, garbage"}, "127.0.0.1"},
        {"127.0.0.1", {"203.0.113.5, unknown, 127.10.2.3"}, "127.10.2.3"},
        {"127.0.0.1", {"203.0.113.5,,127.10.2.3"}, "127.10.2.3"},
        {"127.0.0.1", {"1.2.3.4.5"}, "127.0.0.1"},
        {"127.0.0.1", {"203.0.113.5\"x"}, "127.0.0.1"},
        // Ports and brackets, as some proxies write them.
        {"127.0.0.1", {"203.0.113.5:4711"}, "203.0.113.5"},
        {"127.0.0.1", {"[2001:db8::5]:4711"}, "2001:db8::5"},
        {"127.0.0.1", {"[2001:db8::5]"}, "2001:db8::5"},
        {"127.0.0.1", {"2001:db8::5"}, "2001:db8::5"},
        {"127.0.0.1", {"[2001:db8::5"}, "127.0.0.1"},
        {"127.0.0.1", {"[2001:db8::5]:x"}, "127.0.0.1"},
        {"127.0.0.1", {"[203.0.113.5]"}, "127.0.0.1"},
        {"127.0.0.1", {"203.0.113.5:"}, "127.0.0.1"},
        {"127.0.0.1", {"::ffff:203.0.113.5"}, "203.0.113.5"},
        {"::1", {"203.0.113.5"}, "203.0.113.5"},
        {"::ffff:127.0.0.1", {"203.0.113.5"}, "203.0.113.5"},
        // From anyone else the header is theirs to write, and ignored.
        {"127.0.0.2", {"203.0.113.5"}, "127.0.0.2"},
        {"203.0.113.9", {"127.0.0.1"}, "203.0.113.9"},
        {"::2", {"203.0.113.5"}, "::2"},
        // A client that writes one of our proxies' addresses before the one
        // the proxy appended gains nothing by it.
        {"127.0.0.1", {"127.10.0.1, 203.0.113.5"}, "203.0.113.5"},
        {"127.0.0.1", {"127.0.0.1", "203.0.113.5"}, "203.0.113.5"},
        // Every hop ours: the first of them.
        {"127.0.0.1", {"127.10.0.2, 127.10.0.1"}, "127.10.0.2"},
    };
    for (const Case &c : cases) {
        const auto peer = boost::asio::ip::make_address(c.peer);
        std::string header;
        for (const std::string &value : c.forwardedFor) {
            header += "[" + value + "]";
        }
        EXPECT_EQ(ClientAddress(proxies, peer, c.forwardedFor).to_string(), c.client)
            << "from " << c.peer << " with " << header;
    }
}

TEST(BoardHttpTest, AnEncodingIsSentWhenAcceptedAndATagHeldIsNotSentAgain) {
    struct Encoding {
        const char *acceptEncoding;
        bool br, gzip;
    };
    const Encoding encodings[] = {
        {"", false, false},
        {"gzip, deflate, br", true, true},
        {"gzip", false, true},
        {"BR;q=0.5", true, false},
        {"br;q=0, gzip", false, true},
        {"br;q=0.000, gzip;q=0.0", false, false},
        {"br ; q=0.001", true, false},
        {"*", true, true},
        {"*;q=0", false, false},
        {"gzip;q=0, *", true, false},
        {"identity", false, false},
        {"br;;;garbage=,", true, false},
        {"gzip, br;q=0", false, true},
    };
    for (const Encoding &e : encodings) {
        EXPECT_EQ(AcceptsEncoding(e.acceptEncoding, "br"), e.br) << e.acceptEncoding;
        EXPECT_EQ(AcceptsEncoding(e.acceptEncoding, "gzip"), e.gzip) << e.acceptEncoding;
    }
    struct Match {
        const char *ifNoneMatch;
        bool holds;
    };
    const Match matches[] = {
        {"", false},
        {"\"a-1-br\"", true},
        {"W/\"a-1-br\"", true},
        {"\"a-1\", \"a-1-gzip\"", false},
        {"\"x\" ,  \"a-1-br\"", true},
        {"*", true},
        {"a-1-br", false},
    };
    for (const Match &m : matches) {
        EXPECT_EQ(NoneMatchHolds(m.ifNoneMatch, "\"a-1-br\""), m.holds) << m.ifNoneMatch;
    }
}
