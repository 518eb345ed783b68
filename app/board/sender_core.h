// The sender's state and its decisions, with no thread and no network: what
// to ask the board next (an errand) and what its answer does to the outbox,
// the key file and what the player is told. A front end carries each errand
// to the board and back: the desktop's worker thread with libcurl
// (board_sender.cpp), or the page's frames with the browser's fetch
// (app/page/page_sender.cpp). The game's calls (sender_calls.h) only change
// or read the state here.
#pragma once

#include "board_answer.h"
#include "board_codes.h"
#include "daily_link.h"
#include "last_run.h"

#include <chrono>
#include <cstdint>
#include <string>

// One request to the board, and what its answer will be about.
struct Errand {
    enum class Kind { Claim, SendRun, AskDaily, AskCode, UseCode, PollRun, AskSeed };
    Kind kind = Kind::Claim;
    bool get = false;  // else POST
    std::string route; // below the board's /api/v1
    std::string body;
    const char *contentType = "application/json";
    std::string key; // "Authorization: Bearer KEY" unless empty
    size_t longestAnswer = 16384;
    // SendRun: the run's file in the outbox, with its seed and score.
    std::string run;
    uint32_t runSeed = 0;
    int64_t runScore = 0;
    // PollRun: the board's id for the run followed.
    int64_t runId = 0;
    // UseCode: the key the code brings the name to.
    std::string newKey;
};

// What the player is to hear of the board; each front end words it.
struct SenderNews {
    enum class Kind {
        Unreachable,    // `detail`: the status or the failure; said once
        AnswersAgain,   // the board answers again after being out of reach
        NameHeld,       // another key holds the name
        NameRefused,    // `detail`: the board's reason
        RunTaken,       // `detail`: the board's id for it, or empty
        RunRefused,     // `detail`: the board's reason (then RunSetAside or SetAsideFailed)
        RunSetAside,    // `detail`: why, the run kept in outbox/refused/
        SetAsideFailed, // `detail`: why, and why it could not be set aside
        KeyUnkept,      // `detail`: the linked name, and why its key cannot be written
        KeyUnreadable,  // `detail`: why board-key holds no key; nothing is sent
    };
    Kind kind;
    std::string detail;
};

struct SenderCore {
    using Clock = std::chrono::steady_clock;

    // Set by StartSenderCore.
    std::string url; // without a trailing '/'
    std::string name;
    std::string keyPath;
    std::string outbox;
    std::string key;
    // Tells the player, in the front end's words.
    void (*tell)(const SenderCore &, const SenderNews &) = nullptr;

    // The sender's own.
    bool claimed = false;
    int32_t refusedKeys = 0; // 401s since the last run taken
    bool saidUnreachable = false;
    // Nothing is sent; a link code used may still bring another name here.
    bool halted = false;
    // For good: board-key holds no key.
    bool keyless = false;
    int32_t failures = 0; // passing answers in a row
    long askedPause = 0;  // the latest answer's Retry-After, in seconds
    // A seed wanted while a run is verified is asked between two looks.
    bool seedBeforeNextLook = false;

    // What the game asked for, and what it is handed.
    bool seedWanted = false;
    bool seedReady = false;
    uint32_t seed = 0;
    Clock::time_point seedIssued;
    std::string dailyAttempt;
    bool dailyAnswered = false;
    DailyStart dailyStart;
    bool watchingDaily = false;
    uint32_t dailySeed = 0;
    int64_t dailyRunId = 0;
    bool dailyJudged = false;
    int64_t dailyRank = 0;
    std::string dailyRefusal;
    bool watchingLast = false;
    uint32_t lastSeed = 0;
    int64_t lastScore = 0;
    int64_t lastRunId = 0;
    LastRun lastRun;
    std::string haltedBecause; // for the runs put in the outbox since
    bool codeWanted = false;
    BoardCode codeKind = BoardCode::Link;
    std::string codeTyped;
    bool codeAnswered = false;
    BoardCodeAnswer code;
};

// For the board at `url` under `name`, with the key and the outbox of
// `dataFolder`: loads or makes the key and clears interrupted writes.
void StartSenderCore(SenderCore &core, const std::string &url, const std::string &name,
                     const std::string &dataFolder,
                     void (*tell)(const SenderCore &, const SenderNews &));

// The next request to make, the answers that need no board given at once;
// false when there is nothing to ask (the sender then waits to be woken).
bool TakeErrand(SenderCore &core, Errand &errand);

// How long to wait after an answer before the next errand: none, the
// growing pause of a board out of reach (with its Retry-After), or the
// pause between looks at a run being verified.
std::chrono::seconds HeardAnswer(SenderCore &core, const Errand &errand, const BoardAnswer &answer);

// The game's calls, each a change of the state or a look at it.
void SenderWantsSeed(SenderCore &core, bool wanted);
// False for a seed older than the board keeps it good (a fresh one is then wanted).
bool SenderTakeSeed(SenderCore &core, uint32_t &seed);
void SenderWatchLastRun(SenderCore &core, uint32_t seed, int32_t score);
void SenderAskDaily(SenderCore &core, const std::string &attempt);
bool SenderTakeDailyStart(SenderCore &core, DailyStart &start);
void SenderWatchDaily(SenderCore &core, uint32_t seed);
bool SenderDailyVerdict(const SenderCore &core, int64_t &rank, std::string &refusal);
void SenderAskCode(SenderCore &core, BoardCode kind, const std::string &typed);
bool SenderTakeCode(SenderCore &core, BoardCodeAnswer &answer);

// The page's own: the player chose a name to send under (claimed anew when
// it is another), and a sender halted by the board's answer on the name
// tries again.
void SenderUseName(SenderCore &core, const std::string &name);
// A key the board's page brought (a link or a recovery code) becomes
// board-key, and `name`, when not empty, the name sent under; false with a
// reason when it cannot be written.
bool SenderTakeKey(SenderCore &core, const std::string &key, const std::string &name,
                   std::string &error);
// A key forgotten on the board's page leaves board-key when it is the one
// held, and a new one is made; true when it was.
bool SenderForgetKey(SenderCore &core, const std::string &key);
