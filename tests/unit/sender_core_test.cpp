// The sender's decisions without a network: the board's answers, one after
// another, against the errands the core asks next, the pauses it waits and
// where the run in the outbox ends up.
#include "outbox.h"
#include "scratch_directory.h"
#include "send_rules.h"
#include "sender_core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Kind = Errand::Kind;
using News = SenderNews::Kind;

// One scripted exchange: the errand the core must hand out, then the board's answer to it, then
// the pause HeardAnswer must return for it.
struct Heard {
    Kind asked; // the errand the core must ask next
    long status;
    const char *body;
    // Seconds the board asks for; 0 leaves the pause to the core. In the cases below 30 is kept as
    // 30, while 7200 is cut to 3600.
    long retryAfter;
    long pause; // seconds the core then waits
};

// Where the run's file is at the end: still in outbox, moved to outbox/refused, or in neither.
enum class Left { Waiting, Refused, Gone };

struct Case {
    const char *name;
    std::vector<Heard> answers;
    Left run;
    // The complete list in order, so news told twice fails a case as surely as news left out.
    std::vector<News> news;
    LastRun::Stage last;
    std::optional<Kind> next; // what the core asks then; none: it waits to be woken
};

const char *const Claimed = R"({"name":"Ace","created":true})";
const char *const Taken = R"({"id":7,"status":"queued"})";

// Note gathers the news here for every test in the file, so a test that compares the list must
// clear it before starting its core.
std::vector<News> told;
void Note(const SenderCore &, const SenderNews &news) {
    told.push_back(news.kind);
}

// Seed 99 and score 40 are the pair the case test passes to SenderWatchLastRun; change them
// together.
Replay ScoredReplay() {
    Replay replay;
    replay.gameVersion = "1.0.0";
    replay.seed = 99;
    replay.score = 40;
    replay.date = "2026-12-14T10:30:15+0000";
    replay.pads.assign(61, 0);
    replay.hashes = {1};
    return replay;
}

// The pauses in the unreachable case show the rule: the first failure waits 2, the second waits
// the 30 the board asked for, and the third waits 8, not 4, because the second still counted
// towards the doubling. Those three failures tell Unreachable once; the claim that succeeds tells
// AnswersAgain, so the later 500 is news again. In the refused key case, the first 401 leads to a
// new claim at once and the second only after 2 seconds.
const Case Cases[] = {
    {"sent once the name is claimed",
     {{Kind::Claim, 201, Claimed, 0, 0}, {Kind::SendRun, 202, Taken, 0, 0}},
     Left::Gone,
     {News::RunTaken},
     LastRun::Stage::Sent,
     Kind::PollRun},
    {"a key refused is claimed again once, then waits",
     {{Kind::Claim, 201, Claimed, 0, 0},
      {Kind::SendRun, 401, "{}", 0, 0},
      {Kind::Claim, 200, Claimed, 0, 0},
      {Kind::SendRun, 401, "{}", 0, 2},
      {Kind::Claim, 200, Claimed, 0, 0},
      {Kind::SendRun, 201, Taken, 0, 0}},
     Left::Gone,
     {News::RunTaken},
     LastRun::Stage::Sent,
     Kind::PollRun},
    {"a refusal for good sets the run aside and says why",
     {{Kind::Claim, 201, Claimed, 0, 0},
      {Kind::SendRun, 422, R"({"error":"the replay is damaged"})", 0, 0}},
     Left::Refused,
     {News::RunRefused, News::RunSetAside},
     LastRun::Stage::Refused,
     std::nullopt},
    {"a board out of reach is said once, the pause growing or as asked",
     {{Kind::Claim, 0, "", 0, 2},
      {Kind::Claim, 503, "", 30, 30},
      {Kind::Claim, 429, "", 0, 8},
      {Kind::Claim, 201, Claimed, 0, 0},
      {Kind::SendRun, 500, "", 7200, 3600}},
     Left::Waiting,
     {News::Unreachable, News::AnswersAgain, News::Unreachable},
     LastRun::Stage::Unreachable,
     Kind::SendRun},
    {"a name held elsewhere sends nothing more",
     {{Kind::Claim, 409, R"({"error":"taken"})", 0, 0}},
     Left::Waiting,
     {News::NameHeld},
     LastRun::Stage::NotSent,
     std::nullopt},
    {"a name refused sends nothing more",
     {{Kind::Claim, 400, R"({"error":"no such name"})", 0, 0}},
     Left::Waiting,
     {News::NameRefused},
     LastRun::Stage::NotSent,
     std::nullopt},
};

} // namespace

// The test stands in for the network: it takes an errand, checks it and feeds back the scripted
// answer. Each case has its own scratch directory, so no outbox or key file carries over into the
// next.
TEST(SenderCore, AnswersLeadToTheNextErrandAndTheRunsPlace) {
    for (const Case &c : Cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        std::string error;
        ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(), 1797249600, error)) << error;
        // The name is kept before the core runs, because the file may have been moved or removed
        // by the time it is looked for.
        const std::string run = WaitingRuns("outbox").front();
        told.clear();
        SenderCore core;
        StartSenderCore(core, "http://127.0.0.1:1/", "Ace", ".", Note);
        SenderWatchLastRun(core, 99, 40);
        for (const Heard &heard : c.answers) {
            Errand errand;
            // The core only reports its pause and does not enforce it, so the next errand can be
            // taken at once, without sleeping.
            ASSERT_TRUE(TakeErrand(core, errand));
            ASSERT_EQ(errand.kind, heard.asked) << errand.route;
            EXPECT_EQ(HeardAnswer(core, errand, {heard.status, heard.body, "", heard.retryAfter}),
                      std::chrono::seconds(heard.pause))
                << errand.route << " answered " << heard.status;
        }
        // One more errand is taken after the last answer. When TakeErrand returns false there is
        // no errand to look at, so the kind is compared only if one is expected.
        Errand next;
        EXPECT_EQ(TakeErrand(core, next), c.next.has_value());
        if (c.next) {
            EXPECT_EQ(next.kind, *c.next);
        }
        EXPECT_EQ(fs::exists("outbox/" + run), c.run == Left::Waiting);
        // A run set aside keeps its file name. For Left::Gone both this check and the one before
        // expect false.
        EXPECT_EQ(fs::exists("outbox/refused/" + run), c.run == Left::Refused);
        EXPECT_EQ(told, c.news);
        EXPECT_EQ(core.lastRun.stage, c.last);
    }
}

// Today's run and the last run are followed to the board's verdict, the
// older first, with a seed fetched between two looks when the title wants one.
TEST(SenderCore, FollowsRunsToTheirVerdict) {
    ScratchDirectory scratch;
    SenderCore core;
    StartSenderCore(core, "http://127.0.0.1:1", "Ace", ".", Note);
    Errand errand;
    EXPECT_FALSE(TakeErrand(core, errand)) << "nothing asked, nothing to do";

    // A request for the day's game gives the core its first work, but the name has to be claimed
    // before AskDaily comes out.
    SenderAskDaily(core, "0123456789abcdef0123456789abcdef");
    ASSERT_TRUE(TakeErrand(core, errand));
    HeardAnswer(core, errand, {201, Claimed, "", 0});
    ASSERT_TRUE(TakeErrand(core, errand));
    ASSERT_EQ(errand.kind, Kind::AskDaily);
    EXPECT_EQ(errand.key, core.key);
    HeardAnswer(core, errand, {201, R"({"day":"2026-12-14","seed":4242})", "", 0});
    DailyStart start;
    ASSERT_TRUE(SenderTakeDailyStart(core, start));
    EXPECT_TRUE(start.started);
    EXPECT_EQ(start.seed, 4242u);
    EXPECT_FALSE(SenderTakeDailyStart(core, start)) << "handed over once";

    // The day's run, sent and counted as the day's.
    SenderWatchDaily(core, 4242);
    // The seed has to equal the one given to SenderWatchDaily, as ScoredReplay's own 99 would not
    // match the day's 4242.
    Replay daily = ScoredReplay();
    daily.seed = 4242;
    std::string error;
    ASSERT_TRUE(PutInOutbox("outbox", daily, 1797249600, error)) << error;
    ASSERT_TRUE(TakeErrand(core, errand));
    ASSERT_EQ(errand.kind, Kind::SendRun);
    // The id in this answer is what the core polls next, as /runs/12.
    HeardAnswer(core, errand, {201, R"({"id":12,"daily":"2026-12-14"})", "", 0});

    SenderWantsSeed(core, true);
    ASSERT_TRUE(TakeErrand(core, errand));
    ASSERT_EQ(errand.kind, Kind::PollRun);
    EXPECT_EQ(errand.route, "/runs/12");
    // The run is still queued, yet the pause is 0 because the wanted seed can be fetched
    // meanwhile. Once it has been, the same answer gives the full VerdictPollPause.
    EXPECT_EQ(HeardAnswer(core, errand, {200, R"({"status":"queued"})", "", 0}),
              std::chrono::seconds(0));
    ASSERT_TRUE(TakeErrand(core, errand));
    ASSERT_EQ(errand.kind, Kind::AskSeed);
    HeardAnswer(core, errand, {201, R"({"seed":5})", "", 0});
    ASSERT_TRUE(TakeErrand(core, errand));
    ASSERT_EQ(errand.kind, Kind::PollRun);
    EXPECT_EQ(HeardAnswer(core, errand, {200, R"({"status":"queued"})", "", 0}), VerdictPollPause);
    int64_t rank = 0;
    std::string refusal;
    EXPECT_FALSE(SenderDailyVerdict(core, rank, refusal));
    ASSERT_TRUE(TakeErrand(core, errand));
    // The two ranks differ on purpose: the daily verdict must report daily_rank, 2, and not the
    // overall rank, 3.
    HeardAnswer(core, errand,
                {200, R"({"status":"verified","score":40,"rank":3,"daily_rank":2})", "", 0});
    ASSERT_TRUE(SenderDailyVerdict(core, rank, refusal));
    EXPECT_EQ(rank, 2);
    EXPECT_EQ(refusal, "");
}

// The page's own turns: no name yet, another name after one held elsewhere,
// a key the board's page brought or forgot.
TEST(SenderCore, TheNameAndTheKeyThePageHandsOver) {
    ScratchDirectory scratch;
    SenderCore core;
    StartSenderCore(core, "http://127.0.0.1:1", "", ".", Note);
    // Kept to try later as a key that is no longer held.
    const std::string made = core.key;
    Errand errand;
    SenderAskDaily(core, "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(TakeErrand(core, errand)) << "nothing is asked without a name";
    DailyStart start;
    // Without a name the request is still answered: the caller gets a start carrying the reason
    // instead of waiting for one that cannot come.
    ASSERT_TRUE(SenderTakeDailyStart(core, start));
    EXPECT_EQ(start.reason, "choose a name in the options (F1)");

    std::string error;
    ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(), 1797249600, error)) << error;
    SenderUseName(core, "Taken");
    ASSERT_TRUE(TakeErrand(core, errand));
    HeardAnswer(core, errand, {409, "{}", "", 0});
    EXPECT_FALSE(TakeErrand(core, errand)) << "held elsewhere: halted";
    // A different name lifts the halt, and the core begins again with a claim.
    SenderUseName(core, "Ace");
    ASSERT_TRUE(TakeErrand(core, errand));
    EXPECT_EQ(errand.kind, Kind::Claim);
    EXPECT_NE(errand.body.find("\"Ace\""), std::string::npos) << errand.body;

    const std::string brought(64, 'b');
    EXPECT_FALSE(SenderTakeKey(core, "not a key", "", error));
    // Taking a key also takes the name that came with it and writes the key to disk, so the next
    // errand carries the new name.
    ASSERT_TRUE(SenderTakeKey(core, brought, "Desk Pilot", error)) << error;
    EXPECT_EQ(ReadTextFile("board-key"), brought + "\n");
    ASSERT_TRUE(TakeErrand(core, errand));
    EXPECT_NE(errand.body.find("\"Desk Pilot\""), std::string::npos) << errand.body;

    // Only the key now held can be forgotten, so a late request naming an earlier one changes
    // nothing. Forgetting puts a different key in its place, in memory and in the file alike.
    EXPECT_FALSE(SenderForgetKey(core, made)) << "not the key held";
    ASSERT_TRUE(SenderForgetKey(core, brought));
    EXPECT_NE(core.key, brought);
    EXPECT_EQ(ReadTextFile("board-key"), core.key + "\n");
}

// A run that cannot be read is set aside, a link to nothing included, and
// the runs after it still go.
TEST(SenderCore, AnUnreadableRunIsSetAside) {
    ScratchDirectory scratch;
    std::string error;
    ASSERT_TRUE(PutInOutbox("outbox", ScoredReplay(), 1797249600, error)) << error;
    // A link whose target does not exist: it is listed in the folder but cannot be opened.
    fs::create_symlink("nowhere", "outbox/2000-01-01_00-00-00_score-1.replay");
    SenderCore core;
    StartSenderCore(core, "http://127.0.0.1:1", "Ace", ".", Note);
    Errand errand;
    ASSERT_TRUE(TakeErrand(core, errand));
    HeardAnswer(core, errand, {201, Claimed, "", 0});
    ASSERT_TRUE(TakeErrand(core, errand));
    EXPECT_EQ(errand.kind, Kind::SendRun);
    // The link costs no errand of its own: the same call that sets it aside goes on to hand out
    // the readable run.
    EXPECT_NE(errand.run, "2000-01-01_00-00-00_score-1.replay");
    // The check is is_symlink because exists follows the link and would report a dangling one as
    // absent.
    EXPECT_TRUE(fs::is_symlink("outbox/refused/2000-01-01_00-00-00_score-1.replay"));
}
