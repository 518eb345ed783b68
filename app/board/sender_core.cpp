#include "sender_core.h"

#include "atomic_file.h"
#include "board_answer.h"
#include "board_key.h"
#include "outbox.h"
#include "replay_file.h"
#include "send_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The board keeps a seed good for a day; the game lets it go a little sooner.
constexpr std::chrono::hours SeedLifetime{23};
// A run is a replay file, which the board takes up to 64 KiB: more is not read.
constexpr std::streamsize LongestRun = 1 << 17;

// What one errand or decision leaves to do next.
enum class Step {
    Again, // more to do at once
    Retry, // the board failed for now: wait a growing pause
    Poll,  // a run is being verified: look again in a moment
    Halt,  // nothing can be sent in this run of the game
};

// The title's line for a board that cannot be reached; standard error says
// more.
const char *const UnreachableLine = "the board cannot be reached now";
const char *const NameNotTaken = "the board does not take the name";
// The page sends nothing before the player has chosen a name.
const char *const NoName = "choose a name in the options (F1)";

void Tell(const SenderCore &core, SenderNews::Kind kind, const std::string &detail = "") {
    if (core.tell != nullptr) {
        core.tell(core, {kind, detail});
    }
}

std::string Failure(const BoardAnswer &answer) {
    return answer.status != 0 ? "it answers " + std::to_string(answer.status) : answer.failure;
}

std::string Reason(const BoardAnswer &answer) {
    const std::string reason = RefusalReason(answer.body);
    return reason.empty() ? "it answers " + std::to_string(answer.status) : reason;
}

Errand Post(const std::string &route, std::string body, const std::string &key, Errand::Kind kind) {
    Errand errand;
    errand.kind = kind;
    errand.route = route;
    errand.body = std::move(body);
    errand.key = key;
    return errand;
}

// A board that cannot be reached is said once, until it answers again.
Step Unreachable(SenderCore &core, const BoardAnswer &answer) {
    // The watched last run, still in the outbox, waits there.
    if (core.watchingLast) {
        core.lastRun = {LastRun::Stage::Unreachable, 0, 0, ""};
    }
    if (!core.saidUnreachable) {
        Tell(core, SenderNews::Kind::Unreachable, Failure(answer));
        core.saidUnreachable = true;
    }
    return Step::Retry;
}

// Nothing is sent, or sent again: the last run says why.
void SetHalted(SenderCore &core, const std::string &why) {
    core.haltedBecause = why;
    if (core.watchingLast && !why.empty()) {
        core.lastRun = {LastRun::Stage::NotSent, 0, 0, why};
    }
}

void AnswerDaily(SenderCore &core, DailyStart start) {
    core.dailyAttempt.clear();
    core.dailyStart = std::move(start);
    core.dailyAnswered = true;
}

void AnswerCode(SenderCore &core, BoardCodeAnswer code) {
    core.codeWanted = false;
    core.code = std::move(code);
    core.codeAnswered = true;
}

// The board no longer knows the key (the name was taken off): claimed again.
Step KeyRefused(SenderCore &core) {
    core.claimed = false;
    return ClaimAgainAfterRefusedKey(++core.refusedKeys) ? Step::Again : Step::Retry;
}

// A run that can never be sent is kept in outbox/refused/, so that the runs
// after it go.
Step SetAside(SenderCore &core, const std::string &name, const std::string &why) {
    std::string error;
    if (!SetRefusedRunAside(core.outbox, name, error)) {
        Tell(core, SenderNews::Kind::SetAsideFailed, why + "; " + error);
        return Step::Halt;
    }
    Tell(core, SenderNews::Kind::RunSetAside, why);
    return Step::Again;
}

Step HeardClaim(SenderCore &core, const BoardAnswer &answer) {
    if (answer.status == 200 || answer.status == 201) {
        core.claimed = true;
        return Step::Again;
    }
    const Step step = IsPassingAnswer(answer.status) ? Unreachable(core, answer) : Step::Halt;
    if (answer.status == 409) {
        Tell(core, SenderNews::Kind::NameHeld);
    } else if (step == Step::Halt) {
        Tell(core, SenderNews::Kind::NameRefused, Reason(answer));
    }
    // The player waits on the title for the daily run, or in the options
    // for a code: a board that cannot take the name answers at once.
    const char *why = step == Step::Halt ? NameNotTaken : UnreachableLine;
    if (!core.dailyAttempt.empty()) {
        AnswerDaily(core, {false, 0, "", why});
    }
    if (core.codeWanted) {
        AnswerCode(core, {false, "", 0, why, ""});
    }
    return step;
}

// A run the board has taken: the watched daily run and the watched last
// run get the board's id for it, to be followed to the verdict; a daily run
// the board did not count as the day's has its verdict at once.
void NoteSentRun(SenderCore &core, const Errand &errand, const BoardAnswer &answer) {
    if (core.watchingDaily && errand.runSeed == core.dailySeed) {
        core.watchingDaily = false;
        if (!ReadDailyRunId(answer.body, core.dailyRunId)) {
            core.dailyJudged = true;
        }
    }
    if (core.watchingLast && errand.runSeed == core.lastSeed && errand.runScore == core.lastScore) {
        core.watchingLast = false;
        core.lastRun = {LastRun::Stage::Sent, errand.runScore, 0, ""};
        ReadRunId(answer.body, core.lastRunId);
    }
}

Step HeardRun(SenderCore &core, const Errand &errand, const BoardAnswer &answer) {
    if (answer.status == 201 || answer.status == 202) {
        core.refusedKeys = 0;
        NoteSentRun(core, errand, answer);
        RemoveSentRun(core.outbox, errand.run);
        int64_t id = 0;
        Tell(core, SenderNews::Kind::RunTaken,
             ReadRunId(answer.body, id) ? std::to_string(id) : "");
        return Step::Again;
    }
    if (answer.status == 401) {
        return KeyRefused(core);
    }
    if (IsPassingAnswer(answer.status)) {
        return Unreachable(core, answer);
    }
    const std::string reason = Reason(answer);
    Tell(core, SenderNews::Kind::RunRefused, reason);
    // The watched last run, refused for good before the board played it.
    if (core.watchingLast && errand.runSeed == core.lastSeed && errand.runScore == core.lastScore) {
        core.watchingLast = false;
        core.lastRun = {LastRun::Stage::Refused, errand.runScore, 0, reason};
    }
    return SetAside(core, errand.run, "the board refuses the run " + errand.run + ": " + reason);
}

Step HeardDaily(SenderCore &core, const BoardAnswer &answer) {
    if (answer.status == 401) {
        return KeyRefused(core);
    }
    DailyStart start;
    if (answer.status == 201 && ReadDailyStart(answer.body, start.seed, start.day)) {
        start.started = true;
    } else if (IsPassingAnswer(answer.status)) {
        start.reason = "the board cannot be reached (" + Failure(answer) + ")";
    } else {
        start.reason = Reason(answer);
    }
    AnswerDaily(core, start);
    return Step::Again;
}

Step HeardCode(SenderCore &core, const BoardAnswer &answer) {
    if (answer.status == 401) {
        return KeyRefused(core);
    }
    const bool link = core.codeKind == BoardCode::Link;
    BoardCodeAnswer code;
    if (answer.status == 201 && (link ? ReadLinkCode(answer.body, code.code, code.minutes)
                                      : ReadRecoveryCode(answer.body, code.code))) {
        code.made = true;
    } else {
        code.reason = IsPassingAnswer(answer.status) ? UnreachableLine : Reason(answer);
    }
    AnswerCode(core, code);
    return Step::Again;
}

// A link code typed in the options: the name it brings is held here from
// now on, with a key of this game's own; the key before is kept beside it in
// board-key.old (it may hold a name still).
Step HeardUseCode(SenderCore &core, const Errand &errand, const BoardAnswer &answer) {
    std::string name, error;
    if (answer.status != 201 || !ReadLinkedName(answer.body, name)) {
        AnswerCode(core, {false, "", 0,
                          IsPassingAnswer(answer.status) ? UnreachableLine
                          : answer.status == 404         ? "no such code: it ran out or was used"
                                                         : Reason(answer),
                          ""});
        return Step::Again;
    }
    if ((!core.key.empty() && !ReplaceFile(core.keyPath + ".old", core.key + "\n", error)) ||
        !ReplaceFile(core.keyPath, errand.newKey + "\n", error)) {
        Tell(core, SenderNews::Kind::KeyUnkept, name + ": " + error);
        AnswerCode(core, {false, "", 0, "the key cannot be kept: " + error, ""});
        return Step::Again;
    }
    core.key = errand.newKey;
    core.name = name;
    core.claimed = true;
    core.halted = false;
    SetHalted(core, "");
    core.refusedKeys = 0;
    AnswerCode(core, {true, "", 0, "", name});
    return Step::Again;
}

// The board's verdict on a run followed (the daily run's, the last run's or
// both), once it has played it.
Step HeardVerdict(SenderCore &core, const Errand &errand, const BoardAnswer &answer) {
    RunVerdict verdict;
    if (answer.status == 404) {
        verdict.refusal = "the board no longer has it";
    } else if (answer.status != 200 || !ReadRunVerdict(answer.body, verdict)) {
        // A seed wanted meanwhile is fetched between two looks.
        if (core.seedWanted && !core.seedReady) {
            core.seedBeforeNextLook = true;
            return Step::Again;
        }
        return Step::Poll;
    }
    if (core.dailyRunId == errand.runId) {
        core.dailyRunId = 0;
        core.dailyJudged = true;
        core.dailyRank = verdict.dailyRank;
        core.dailyRefusal = verdict.refusal;
    }
    if (core.lastRunId == errand.runId) {
        core.lastRunId = 0;
        core.lastRun = verdict.refusal.empty()
                           ? LastRun{LastRun::Stage::Verified, verdict.score, verdict.rank, ""}
                           : LastRun{LastRun::Stage::Refused, 0, 0, verdict.refusal};
    }
    return Step::Again;
}

Step HeardSeed(SenderCore &core, const BoardAnswer &answer) {
    uint32_t seed = 0;
    if (answer.status == 201 && ReadIssuedSeed(answer.body, seed)) {
        core.seed = seed;
        core.seedReady = true;
        core.seedIssued = SenderCore::Clock::now();
        return Step::Again;
    }
    if (answer.status == 401) {
        return KeyRefused(core);
    }
    // A board without seeds, or one that is down: the game plays on the clock.
    return Step::Retry;
}

// The errand for the oldest run, or (false, with the step it leaves) a run
// that cannot be read: set aside, or gone since it was listed.
bool ErrandForRun(SenderCore &core, const std::string &name, Errand &errand, Step &step) {
    const std::string path = core.outbox + '/' + name;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        const std::string reason = std::strerror(errno);
        // A link to nothing is there too: set aside, or it would be listed again.
        struct stat entry;
        step = lstat(path.c_str(), &entry) != 0
                   ? Step::Again
                   : SetAside(core, name, "cannot read the run " + name + ": " + reason);
        return false;
    }
    std::string run(LongestRun, '\0');
    file.read(run.data(), LongestRun);
    run.resize(static_cast<size_t>(file.gcount()));
    // A run that does not read is still sent: the board says why it refuses it.
    Replay replay;
    std::string error;
    ParseReplay(run, replay, error);
    errand = Post("/runs", std::move(run), core.key, Errand::Kind::SendRun);
    errand.contentType = "text/plain";
    errand.run = name;
    errand.runSeed = replay.seed;
    errand.runScore = replay.score;
    return true;
}

// What to do next: true with an errand, or false with the step a decision
// taken here leaves (Again to look once more, Halt; Poll for "nothing").
bool NextErrand(SenderCore &core, Errand &errand, Step &step) {
    step = Step::Poll;
    // A code used needs no name claimed: it brings one.
    if (core.codeWanted && core.codeKind == BoardCode::Use) {
        std::string key, error;
        if (!RandomHex(32, key, error)) {
            AnswerCode(core, {false, "", 0, error, ""});
            step = Step::Again;
            return false;
        }
        const nlohmann::json request = {
            {"code", core.codeTyped}, {"key", key}, {"label", "desktop game"}};
        errand = Post("/links", request.dump(), "", Errand::Kind::UseCode);
        errand.newKey = key;
        return true;
    }
    if (core.halted || core.name.empty()) {
        const char *why = core.halted ? NameNotTaken : NoName;
        if (core.codeWanted) {
            AnswerCode(core, {false, "", 0, why, ""});
        }
        if (!core.dailyAttempt.empty() && core.name.empty()) {
            AnswerDaily(core, {false, 0, "", why});
        }
        return false;
    }
    const bool seedWanted = core.seedWanted && !core.seedReady;
    // The older first, as the board plays them.
    const int64_t daily = core.dailyRunId, last = core.lastRunId;
    const int64_t followed = daily == 0 ? last : last == 0 ? daily : std::min(daily, last);
    const std::vector<std::string> runs = WaitingRuns(core.outbox);
    if (runs.empty() && !seedWanted && core.dailyAttempt.empty() && followed == 0 &&
        !core.codeWanted) {
        return false;
    }
    if (!core.claimed) {
        const nlohmann::json request = {{"name", core.name}, {"key", core.key}};
        errand = Post("/players", request.dump(), "", Errand::Kind::Claim);
        return true;
    }
    // Asked in the options, where the player waits for it.
    if (core.codeWanted) {
        errand = Post(core.codeKind == BoardCode::Link ? "/me/links" : "/me/recovery", "", core.key,
                      Errand::Kind::AskCode);
        return true;
    }
    if (!runs.empty()) {
        return ErrandForRun(core, runs.front(), errand, step);
    }
    if (!core.dailyAttempt.empty()) {
        const nlohmann::json request = {{"attempt", core.dailyAttempt}};
        errand = Post("/daily", request.dump(), core.key, Errand::Kind::AskDaily);
        return true;
    }
    const bool seedFirst = core.seedBeforeNextLook && seedWanted;
    core.seedBeforeNextLook = false;
    if (followed != 0 && !seedFirst) {
        errand.kind = Errand::Kind::PollRun;
        errand.get = true;
        errand.route = "/runs/" + std::to_string(followed);
        errand.runId = followed;
        return true;
    }
    errand = Post("/seeds", "", core.key, Errand::Kind::AskSeed);
    return true;
}

// An answer for the game, handed over once: false while none waits.
template <typename Answer> bool HandOver(bool &answered, const Answer &value, Answer &taken) {
    if (!answered) {
        return false;
    }
    answered = false;
    taken = value;
    return true;
}

// Nothing more is sent; the sender waits for a code to use.
void Halt(SenderCore &core) {
    core.halted = true;
    SetHalted(core, core.claimed ? "a run cannot be set aside in the outbox" : NameNotTaken);
}

} // namespace

void StartSenderCore(SenderCore &core, const std::string &url, const std::string &name,
                     const std::string &dataFolder,
                     void (*tell)(const SenderCore &, const SenderNews &)) {
    core.url = url;
    while (!core.url.empty() && core.url.back() == '/') {
        core.url.pop_back();
    }
    core.name = name;
    core.keyPath = dataFolder + "/board-key";
    core.outbox = dataFolder + "/outbox";
    core.tell = tell;
    ClearInterruptedWrites(core.outbox);
    std::string error;
    if (!LoadOrMakeBoardKey(core.keyPath, core.key, error)) {
        core.keyless = true;
        Tell(core, SenderNews::Kind::KeyUnreadable, error);
        SetHalted(core, "the key in board-key cannot be read");
    }
}

bool TakeErrand(SenderCore &core, Errand &errand) {
    if (core.keyless) {
        return false;
    }
    for (;;) {
        Step step = Step::Poll;
        if (NextErrand(core, errand, step)) {
            return true;
        }
        if (step == Step::Halt) {
            Halt(core);
        } else if (step != Step::Again) {
            core.failures = 0;
            return false;
        } else {
            core.failures = 0;
        }
    }
}

std::chrono::seconds HeardAnswer(SenderCore &core, const Errand &errand,
                                 const BoardAnswer &answer) {
    if (!errand.get) {
        core.askedPause = answer.retryAfter;
        if (!IsPassingAnswer(answer.status) && core.saidUnreachable) {
            core.saidUnreachable = false;
            Tell(core, SenderNews::Kind::AnswersAgain);
        }
    }
    Step step = Step::Again;
    switch (errand.kind) {
    case Errand::Kind::Claim:
        step = HeardClaim(core, answer);
        break;
    case Errand::Kind::SendRun:
        step = HeardRun(core, errand, answer);
        break;
    case Errand::Kind::AskDaily:
        step = HeardDaily(core, answer);
        break;
    case Errand::Kind::AskCode:
        step = HeardCode(core, answer);
        break;
    case Errand::Kind::UseCode:
        step = HeardUseCode(core, errand, answer);
        break;
    case Errand::Kind::PollRun:
        step = HeardVerdict(core, errand, answer);
        break;
    case Errand::Kind::AskSeed:
        step = HeardSeed(core, answer);
        break;
    }
    switch (step) {
    case Step::Halt:
        Halt(core);
        return std::chrono::seconds{0};
    case Step::Again:
        core.failures = 0;
        return std::chrono::seconds{0};
    case Step::Poll:
        core.failures = 0;
        return VerdictPollPause;
    case Step::Retry:
        break;
    }
    return PauseBeforeRetry(++core.failures, core.askedPause);
}

void SenderWantsSeed(SenderCore &core, bool wanted) {
    core.seedWanted = wanted;
}

bool SenderTakeSeed(SenderCore &core, uint32_t &seed) {
    if (!core.seedReady) {
        return false;
    }
    core.seedReady = false;
    if (SenderCore::Clock::now() - core.seedIssued > SeedLifetime) {
        return false;
    }
    seed = core.seed;
    return true;
}

void SenderWatchLastRun(SenderCore &core, uint32_t seed, int32_t score) {
    core.watchingLast = true;
    core.lastSeed = seed;
    core.lastScore = score;
    core.lastRunId = 0;
    core.lastRun = core.haltedBecause.empty()
                       ? LastRun{LastRun::Stage::Waiting, score, 0, ""}
                       : LastRun{LastRun::Stage::NotSent, score, 0, core.haltedBecause};
}

void SenderAskDaily(SenderCore &core, const std::string &attempt) {
    core.dailyAttempt = attempt;
    core.dailyAnswered = false;
}

bool SenderTakeDailyStart(SenderCore &core, DailyStart &start) {
    return HandOver(core.dailyAnswered, core.dailyStart, start);
}

void SenderWatchDaily(SenderCore &core, uint32_t seed) {
    core.watchingDaily = true;
    core.dailySeed = seed;
    core.dailyJudged = false;
}

bool SenderDailyVerdict(const SenderCore &core, int64_t &rank, std::string &refusal) {
    rank = core.dailyRank;
    refusal = core.dailyRefusal;
    return core.dailyJudged;
}

void SenderAskCode(SenderCore &core, BoardCode kind, const std::string &typed) {
    core.codeWanted = true;
    core.codeKind = kind;
    core.codeTyped = typed;
    core.codeAnswered = false;
}

bool SenderTakeCode(SenderCore &core, BoardCodeAnswer &answer) {
    return HandOver(core.codeAnswered, core.code, answer);
}

void SenderUseName(SenderCore &core, const std::string &name) {
    if (name != core.name) {
        core.name = name;
        core.claimed = false;
    }
    if (core.halted && !core.claimed) {
        core.halted = false;
        SetHalted(core, "");
    }
}

bool SenderTakeKey(SenderCore &core, const std::string &key, const std::string &name,
                   std::string &error) {
    if (!IsBoardKey(key)) {
        error = "it is not a key";
        return false;
    }
    if (!ReplaceFile(core.keyPath, key + "\n", error)) {
        return false;
    }
    core.key = key;
    core.keyless = false;
    core.claimed = false;
    core.refusedKeys = 0;
    SenderUseName(core, name.empty() ? core.name : name);
    return true;
}

bool SenderForgetKey(SenderCore &core, const std::string &key) {
    if (core.keyless || key != core.key) {
        return false;
    }
    unlink(core.keyPath.c_str());
    std::string error;
    core.keyless = !LoadOrMakeBoardKey(core.keyPath, core.key, error);
    core.claimed = false;
    return true;
}
