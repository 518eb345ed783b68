#include "board_sender.h"

#include "atomic_file.h"
#include "board_answer.h"
#include "board_key.h"
#include "board_status.h"
#include "board_transport.h"
#include "daily_link.h"
#include "kit_setup.h"
#include "last_run.h"
#include "outbox.h"
#include "send_rules.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The board keeps a seed good for a day; the game lets it go a little sooner.
constexpr std::chrono::hours SeedLifetime{23};
// How long the quitting game gives the worker to notice before leaving it.
constexpr std::chrono::milliseconds StopGrace{200};
// A run is a replay file, which the board takes up to 64 KiB: more is not read.
constexpr std::streamsize LongestRun = 1 << 17;

// What the game's thread and the worker share, under `mutex`. The worker
// holds it only to look and to hand over, never over the network.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false;
    // Every call from the game bumps it: the worker wakes to look.
    uint64_t calls = 0;
    bool seedWanted = false;
    bool seedReady = false;
    uint32_t seed = 0;
    Clock::time_point seedIssued;
    // The daily run: an attempt to ask about, its answer, the seed of the
    // run to watch and what the board made of it.
    std::string dailyAttempt;
    bool dailyAnswered = false;
    DailyStart dailyStart;
    bool watchingDaily = false;
    uint32_t dailySeed = 0;
    int64_t dailyRunId = 0;
    bool dailyJudged = false;
    int64_t dailyRank = 0;
    std::string dailyRefusal;
    // The last game put in the outbox, known by its seed and score, and
    // the board's id for it once sent.
    bool watchingLast = false;
    uint32_t lastSeed = 0;
    int64_t lastScore = 0;
    int64_t lastRunId = 0;
    LastRun lastRun;
    // Why the worker sends nothing, for the runs put in the outbox since.
    std::string haltedBecause;
    // A code for the options: asked, and its answer.
    bool codeWanted = false;
    BoardCode codeKind = BoardCode::Link;
    std::string codeTyped;
    bool codeAnswered = false;
    BoardCodeAnswer code;
    std::atomic<bool> abandon{false};
};

// What one step of the worker leaves to do next.
enum class Step {
    Again, // more to do at once
    Idle,  // nothing left: wait for the game
    Retry, // the board failed for now: wait a growing pause
    Poll,  // a run is being verified: look again in a moment
    Halt,  // nothing can be sent in this run of the game
};

// The worker's own state: only its thread touches it.
struct Sender {
    std::shared_ptr<Shared> shared;
    std::string api; // the board's address with /api/v1
    std::string url;
    std::string name;
    std::string keyPath;
    std::string outbox;
    std::string key;
    bool claimed = false;
    // 401 on a run right after a claim: the board is not taking the key.
    int32_t refusedKeys = 0;
    bool saidUnreachable = false;
    // The board would not take the name: nothing is sent, but a link code
    // typed in the options may still bring another name here.
    bool halted = false;
    // The Retry-After of the latest answer, in seconds: a pause asked long
    // ago is over.
    long askedPause = 0;
};

std::shared_ptr<Shared> running;

// A board that cannot be reached is said once, until it answers again.
Step Unreachable(Sender &sender, const BoardAnswer &answer) {
    {
        // The watched last run, still in the outbox, waits there.
        const std::lock_guard<std::mutex> lock(sender.shared->mutex);
        if (sender.shared->watchingLast) {
            sender.shared->lastRun = {LastRun::Stage::Unreachable, 0, 0, ""};
        }
    }
    if (!sender.saidUnreachable) {
        const std::string why =
            answer.status != 0 ? "it answers " + std::to_string(answer.status) : answer.failure;
        kit::ReportFailure("the board at %s cannot take runs now (%s): they stay in the outbox "
                           "and are tried again later",
                           sender.url.c_str(), why.c_str());
        TellBoardStatus("The board cannot take runs now: they wait in the outbox.");
        sender.saidUnreachable = true;
    }
    return Step::Retry;
}

std::string Reason(const BoardAnswer &answer) {
    const std::string reason = RefusalReason(answer.body);
    return reason.empty() ? "it answers " + std::to_string(answer.status) : reason;
}

BoardAnswer Post(Sender &sender, const std::string &route, const std::string &body,
                 const char *contentType, const std::string &key) {
    BoardAnswer answer =
        PostToBoard(sender.api + route, body, contentType, key, sender.shared->abandon);
    sender.askedPause = answer.retryAfter;
    if (!IsPassingAnswer(answer.status) && sender.saidUnreachable) {
        sender.saidUnreachable = false;
        TellBoardStatus(""); // it answers again
    }
    return answer;
}

Step Claim(Sender &sender) {
    const nlohmann::json request = {{"name", sender.name}, {"key", sender.key}};
    const BoardAnswer answer = Post(sender, "/players", request.dump(), "application/json", "");
    if (answer.status == 200 || answer.status == 201) {
        sender.claimed = true;
        return Step::Again;
    }
    if (IsPassingAnswer(answer.status)) {
        return Unreachable(sender, answer);
    }
    if (answer.status == 409) {
        kit::ReportFailure("the name \"%s\" is held by another key on the board at %s: nothing "
                           "is sent, the runs stay in the outbox; if the name is yours, bring it "
                           "to this device with a link code from a device that holds it (\"Use "
                           "a code\" in the options), or with its recovery code (POST "
                           "/api/v1/recover: docs/board.md)",
                           sender.name.c_str(), sender.url.c_str());
        TellBoardStatus("Name held elsewhere: Use a code brings it from there.");
    } else {
        kit::ReportFailure("the board at %s refuses the name \"%s\": %s; nothing is sent",
                           sender.url.c_str(), sender.name.c_str(), Reason(answer).c_str());
        TellBoardStatus("The board refuses the name: " + Reason(answer));
    }
    return Step::Halt;
}

// The board no longer knows the key (the name was taken off): claimed again.
Step KeyRefused(Sender &sender) {
    sender.claimed = false;
    return ClaimAgainAfterRefusedKey(++sender.refusedKeys) ? Step::Again : Step::Retry;
}

// A run that can never be sent is kept in outbox/refused/, so that the runs
// after it go; `why` goes on standard error.
Step SetAside(Sender &sender, const std::string &name, const std::string &why) {
    std::string error;
    if (!SetRefusedRunAside(sender.outbox, name, error)) {
        kit::ReportFailure("%s; %s", why.c_str(), error.c_str());
        return Step::Halt;
    }
    kit::ReportFailure("%s; it is kept in outbox/refused/", why.c_str());
    return Step::Again;
}

// The title's line for a board that cannot be reached; standard error says
// more.
const char *const UnreachableLine = "the board cannot be reached now";

// A run the board has taken: the watched daily run and the watched last
// run get the board's id for it, to be followed to the verdict; a daily run
// the board did not count as the day's has its verdict at once.
void NoteSentRun(Sender &sender, const Replay &replay, const BoardAnswer &answer) {
    Shared &shared = *sender.shared;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.watchingDaily && replay.seed == shared.dailySeed) {
        shared.watchingDaily = false;
        if (!ReadDailyRunId(answer.body, shared.dailyRunId)) {
            shared.dailyJudged = true;
        }
    }
    if (shared.watchingLast && replay.seed == shared.lastSeed && replay.score == shared.lastScore) {
        shared.watchingLast = false;
        shared.lastRun = {LastRun::Stage::Sent, replay.score, 0, ""};
        ReadRunId(answer.body, shared.lastRunId);
    }
}

// The watched last run, refused for good before the board played it.
void NoteRefusedRun(Sender &sender, const Replay &replay, const std::string &why) {
    Shared &shared = *sender.shared;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.watchingLast && replay.seed == shared.lastSeed && replay.score == shared.lastScore) {
        shared.watchingLast = false;
        shared.lastRun = {LastRun::Stage::Refused, replay.score, 0, why};
    }
}

// The board's verdict on a run followed (the daily run's, the last run's or
// both), once it has played it.
Step PollRun(Sender &sender, int64_t id) {
    const BoardAnswer answer = GetFromBoard(sender.api + "/runs/" + std::to_string(id), 16384);
    RunVerdict verdict;
    if (answer.status == 404) {
        verdict.refusal = "the board no longer has it";
    } else if (answer.status != 200 || !ReadRunVerdict(answer.body, verdict)) {
        return Step::Poll;
    }
    Shared &shared = *sender.shared;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.dailyRunId == id) {
        shared.dailyRunId = 0;
        shared.dailyJudged = true;
        shared.dailyRank = verdict.dailyRank;
        shared.dailyRefusal = verdict.refusal;
    }
    if (shared.lastRunId == id) {
        shared.lastRunId = 0;
        shared.lastRun = verdict.refusal.empty()
                             ? LastRun{LastRun::Stage::Verified, verdict.score, verdict.rank, ""}
                             : LastRun{LastRun::Stage::Refused, 0, 0, verdict.refusal};
    }
    return Step::Again;
}

// Nothing is sent, or sent again: the last run says why.
void SetHalted(Shared &shared, const std::string &why) {
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.haltedBecause = why;
    if (shared.watchingLast && !why.empty()) {
        shared.lastRun = {LastRun::Stage::NotSent, 0, 0, why};
    }
}

void AnswerDaily(Sender &sender, DailyStart start) {
    const std::lock_guard<std::mutex> lock(sender.shared->mutex);
    sender.shared->dailyAttempt.clear();
    sender.shared->dailyStart = std::move(start);
    sender.shared->dailyAnswered = true;
}

Step AskDaily(Sender &sender, const std::string &attempt) {
    const nlohmann::json request = {{"attempt", attempt}};
    const BoardAnswer answer =
        Post(sender, "/daily", request.dump(), "application/json", sender.key);
    if (answer.status == 401) {
        return KeyRefused(sender);
    }
    DailyStart start;
    if (answer.status == 201 && ReadDailyStart(answer.body, start.seed, start.day)) {
        start.started = true;
    } else if (IsPassingAnswer(answer.status)) {
        start.reason =
            "the board cannot be reached (" +
            (answer.status != 0 ? "it answers " + std::to_string(answer.status) : answer.failure) +
            ")";
    } else {
        start.reason = Reason(answer);
    }
    AnswerDaily(sender, start);
    return Step::Again;
}

void AnswerCode(Sender &sender, BoardCodeAnswer code) {
    const std::lock_guard<std::mutex> lock(sender.shared->mutex);
    sender.shared->codeWanted = false;
    sender.shared->code = std::move(code);
    sender.shared->codeAnswered = true;
}

Step AskCode(Sender &sender, BoardCode kind) {
    const bool link = kind == BoardCode::Link;
    const BoardAnswer answer =
        Post(sender, link ? "/me/links" : "/me/recovery", "", "application/json", sender.key);
    if (answer.status == 401) {
        return KeyRefused(sender);
    }
    BoardCodeAnswer code;
    if (answer.status == 201 && (link ? ReadLinkCode(answer.body, code.code, code.minutes)
                                      : ReadRecoveryCode(answer.body, code.code))) {
        code.made = true;
    } else {
        code.reason = IsPassingAnswer(answer.status) ? UnreachableLine : Reason(answer);
    }
    AnswerCode(sender, code);
    return Step::Again;
}

// A link code typed in the options: the name it brings is held here from
// now on, with a key of this game's own; the key before is kept beside it in
// board-key.old (it may hold a name still).
Step UseCode(Sender &sender, const std::string &typed) {
    std::string key, error;
    if (!RandomHex(32, key, error)) {
        AnswerCode(sender, {false, "", 0, error, ""});
        return Step::Again;
    }
    const nlohmann::json request = {{"code", typed}, {"key", key}, {"label", "desktop game"}};
    const BoardAnswer answer = Post(sender, "/links", request.dump(), "application/json", "");
    std::string name;
    if (answer.status != 201 || !ReadLinkedName(answer.body, name)) {
        AnswerCode(sender, {false, "", 0,
                            IsPassingAnswer(answer.status) ? UnreachableLine
                            : answer.status == 404         ? "no such code: it ran out or was used"
                                                           : Reason(answer),
                            ""});
        return Step::Again;
    }
    if ((!sender.key.empty() && !ReplaceFile(sender.keyPath + ".old", sender.key + "\n", error)) ||
        !ReplaceFile(sender.keyPath, key + "\n", error)) {
        kit::ReportFailure("the key that brings %s here cannot be kept: %s", name.c_str(),
                           error.c_str());
        AnswerCode(sender, {false, "", 0, "the key cannot be kept: " + error, ""});
        return Step::Again;
    }
    sender.key = key;
    sender.name = name;
    sender.claimed = true;
    sender.halted = false;
    SetHalted(*sender.shared, "");
    sender.refusedKeys = 0;
    AnswerCode(sender, {true, "", 0, "", name});
    return Step::Again;
}

Step SendRun(Sender &sender, const std::string &name) {
    const std::string path = sender.outbox + '/' + name;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        // Gone since it was listed; else set aside, so the runs after it go.
        const std::string reason = std::strerror(errno);
        return access(path.c_str(), F_OK) != 0
                   ? Step::Again
                   : SetAside(sender, name, "cannot read the run " + name + ": " + reason);
    }
    std::string run(LongestRun, '\0');
    file.read(run.data(), LongestRun);
    run.resize(static_cast<size_t>(file.gcount()));
    // A run that does not read is still sent: the board says why it refuses it.
    Replay replay;
    std::string error;
    ParseReplay(run, replay, error);
    const BoardAnswer answer = Post(sender, "/runs", run, "text/plain", sender.key);
    if (answer.status == 201 || answer.status == 202) {
        sender.refusedKeys = 0;
        NoteSentRun(sender, replay, answer);
        RemoveSentRun(sender.outbox, name);
        return Step::Again;
    }
    if (answer.status == 401) {
        return KeyRefused(sender);
    }
    if (IsPassingAnswer(answer.status)) {
        return Unreachable(sender, answer);
    }
    TellBoardStatus("The board refuses a run: " + Reason(answer));
    NoteRefusedRun(sender, replay, Reason(answer));
    return SetAside(sender, name, "the board refuses the run " + name + ": " + Reason(answer));
}

Step AskSeed(Sender &sender) {
    const BoardAnswer answer = Post(sender, "/seeds", "", "application/json", sender.key);
    uint32_t seed = 0;
    if (answer.status == 201 && ReadIssuedSeed(answer.body, seed)) {
        const std::lock_guard<std::mutex> lock(sender.shared->mutex);
        sender.shared->seed = seed;
        sender.shared->seedReady = true;
        sender.shared->seedIssued = Clock::now();
        return Step::Again;
    }
    if (answer.status == 401) {
        return KeyRefused(sender);
    }
    // A board without seeds, or one that is down: the game plays on the clock.
    return Step::Retry;
}

Step DoNextThing(Sender &sender) {
    bool seedWanted = false;
    std::string dailyAttempt;
    int64_t followed = 0;
    bool codeWanted = false;
    BoardCode codeKind = BoardCode::Link;
    std::string codeTyped;
    {
        const std::lock_guard<std::mutex> lock(sender.shared->mutex);
        seedWanted = sender.shared->seedWanted && !sender.shared->seedReady;
        dailyAttempt = sender.shared->dailyAttempt;
        // The older first, as the board plays them.
        const int64_t daily = sender.shared->dailyRunId, last = sender.shared->lastRunId;
        followed = daily == 0 ? last : last == 0 ? daily : std::min(daily, last);
        codeWanted = sender.shared->codeWanted;
        codeKind = sender.shared->codeKind;
        codeTyped = sender.shared->codeTyped;
    }
    // A code used needs no name claimed: it brings one.
    if (codeWanted && codeKind == BoardCode::Use) {
        return UseCode(sender, codeTyped);
    }
    if (sender.halted) {
        if (codeWanted) {
            AnswerCode(sender, {false, "", 0, "the board does not take the name", ""});
        }
        return Step::Idle;
    }
    const std::vector<std::string> runs = WaitingRuns(sender.outbox);
    if (runs.empty() && !seedWanted && dailyAttempt.empty() && followed == 0 && !codeWanted) {
        return Step::Idle;
    }
    if (!sender.claimed) {
        const Step step = Claim(sender);
        // The player waits on the title for the daily run, or in the options
        // for a code: a board that cannot take the name answers at once.
        const char *why = step == Step::Halt ? "the board does not take the name" : UnreachableLine;
        if (step != Step::Again && !dailyAttempt.empty()) {
            AnswerDaily(sender, {false, 0, "", why});
        }
        if (step != Step::Again && codeWanted) {
            AnswerCode(sender, {false, "", 0, why, ""});
        }
        return step;
    }
    // Asked in the options, where the player waits for it.
    if (codeWanted) {
        return AskCode(sender, codeKind);
    }
    if (!runs.empty()) {
        return SendRun(sender, runs.front());
    }
    if (!dailyAttempt.empty()) {
        return AskDaily(sender, dailyAttempt);
    }
    if (followed != 0) {
        const Step step = PollRun(sender, followed);
        // A seed wanted meanwhile is fetched between two looks.
        return step == Step::Poll && seedWanted ? AskSeed(sender) : step;
    }
    return AskSeed(sender);
}

void Work(Sender sender) {
    Shared &shared = *sender.shared;
    std::string error;
    if (!LoadOrMakeBoardKey(sender.keyPath, sender.key, error)) {
        kit::ReportFailure("nothing is sent to the board: %s", error.c_str());
        SetHalted(shared, "the key in board-key cannot be read");
    } else {
        int32_t failures = 0;
        for (;;) {
            uint64_t seen = 0;
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                if (shared.stop) {
                    break;
                }
                seen = shared.calls;
            }
            const Step step = DoNextThing(sender);
            // Nothing more is sent; the worker waits for a code to use.
            if (step == Step::Halt) {
                sender.halted = true;
                SetHalted(shared, sender.claimed ? "a run cannot be set aside in the outbox"
                                                 : "the board does not take the name");
                continue;
            }
            if (step == Step::Again) {
                failures = 0;
                continue;
            }
            failures = step == Step::Retry ? failures + 1 : 0;
            const Clock::time_point until =
                step == Step::Retry  ? Clock::now() + PauseBeforeRetry(failures, sender.askedPause)
                : step == Step::Poll ? Clock::now() + VerdictPollPause
                                     : Clock::time_point::max();
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.wake.wait_until(lock, until,
                                   [&] { return shared.stop || shared.calls != seen; });
        }
    }
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.ended = true;
    shared.wake.notify_all();
}

void Call(const std::function<void(Shared &)> &change) {
    if (!running) {
        return;
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    change(*running);
    ++running->calls;
    running->wake.notify_all();
}

// The worker's answer `value`, handed over once: false while `answered` is not set.
template <typename Answer>
bool TakeAnswer(bool Shared::*answered, Answer Shared::*value, Answer &answer) {
    if (!running) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    if (!((*running).*answered)) {
        return false;
    }
    (*running).*answered = false;
    answer = (*running).*value;
    return true;
}

} // namespace

void StartBoardSender(const std::string &url, const std::string &name,
                      const std::string &dataFolder) {
    StartTransport();
    Sender sender;
    sender.shared = running = std::make_shared<Shared>();
    sender.url = url;
    while (!sender.url.empty() && sender.url.back() == '/') {
        sender.url.pop_back();
    }
    sender.api = sender.url + "/api/v1";
    sender.name = name;
    sender.keyPath = dataFolder + "/board-key";
    sender.outbox = dataFolder + "/outbox";
    ClearInterruptedWrites(sender.outbox);
    // Never joined: the quitting game does not wait for it (it says when it
    // has ended), and a process that ends any other way leaves it be.
    std::thread(Work, std::move(sender)).detach();
}

void WakeBoardSender() {
    Call([](Shared &) {});
}

void WantBoardSeed(bool wanted) {
    if (running && running->seedWanted != wanted) {
        Call([wanted](Shared &shared) { shared.seedWanted = wanted; });
    }
}

bool TakeBoardSeed(uint32_t &seed) {
    if (!running) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    if (!running->seedReady) {
        return false;
    }
    running->seedReady = false;
    if (Clock::now() - running->seedIssued > SeedLifetime) {
        ++running->calls; // a fresh one is wanted
        running->wake.notify_all();
        return false;
    }
    seed = running->seed;
    return true;
}

bool StopBoardSender() {
    if (!running) {
        return true;
    }
    running->abandon = true;
    Call([](Shared &shared) { shared.stop = true; });
    std::unique_lock<std::mutex> lock(running->mutex);
    return running->wake.wait_for(lock, StopGrace, [] { return running->ended; });
}

void WatchLastRun(uint32_t seed, int32_t score) {
    Call([seed, score](Shared &shared) {
        shared.watchingLast = true;
        shared.lastSeed = seed;
        shared.lastScore = score;
        shared.lastRunId = 0;
        shared.lastRun = shared.haltedBecause.empty()
                             ? LastRun{LastRun::Stage::Waiting, score, 0, ""}
                             : LastRun{LastRun::Stage::NotSent, score, 0, shared.haltedBecause};
    });
}

LastRun LastRunOnBoard() {
    if (!running) {
        return {};
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    return running->lastRun;
}

bool IsDailyRunOffered() {
    return running != nullptr;
}

void AskBoardCode(BoardCode kind, const std::string &typed) {
    Call([kind, &typed](Shared &shared) {
        shared.codeWanted = true;
        shared.codeKind = kind;
        shared.codeTyped = typed;
        shared.codeAnswered = false;
    });
}

bool TakeBoardCode(BoardCodeAnswer &answer) {
    return TakeAnswer(&Shared::codeAnswered, &Shared::code, answer);
}

bool NewDailyAttempt(std::string &attempt, std::string &error) {
    return RandomHex(16, attempt, error);
}

void AskDailyRun(const std::string &attempt) {
    Call([&attempt](Shared &shared) {
        shared.dailyAttempt = attempt;
        shared.dailyAnswered = false;
    });
}

bool TakeDailyStart(DailyStart &start) {
    return TakeAnswer(&Shared::dailyAnswered, &Shared::dailyStart, start);
}

void WatchDailyRun(uint32_t seed) {
    Call([seed](Shared &shared) {
        shared.watchingDaily = true;
        shared.dailySeed = seed;
        shared.dailyJudged = false;
    });
}

bool DailyVerdict(int64_t &rank, std::string &refusal) {
    if (!running) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    rank = running->dailyRank;
    refusal = running->dailyRefusal;
    return running->dailyJudged;
}
