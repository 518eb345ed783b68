/*
 * Carries the game's calls to the sender's core as small functions: ChangeSender runs those that
 * alter it and wakes the sender, LookAtSender those that read it or take an answer. A look can
 * fail while the sender is busy, so the offer, the last run and the daily verdict are remembered
 * here and given again.
 */
#include "sender_calls.h"

#include "board_key.h"
#include "daily_link.h"
#include "kit_setup.h"
#include "last_run.h"
#include "outbox.h"

namespace {

// What the game's looks saw last, given again while the sender is busy (the
// desktop's worker moving a file of the outbox), so that the game's thread
// never waits for it.
bool offered = false;
LastRun lastRunSeen;
struct {
    bool judged = false;
    int64_t rank = 0;
    std::string refusal;
} verdictSeen;

} // namespace

void WakeBoardSender() {
    // The change is empty because only the waking that follows it is needed.
    ChangeSender([](SenderCore &) {});
}

void PutRunInOutbox(const Replay &replay, std::time_t when) {
    std::string error;
    if (!PutInOutbox("outbox", replay, when, error)) {
        kit::ReportFailure("this game is not sent to the board: %s", error.c_str());
        return;
    }
    // Only a run that was written is followed; after a failure the line keeps telling of the game
    // before.
    WatchLastRun(replay.seed, replay.score);
}

void WantBoardSeed(bool wanted) {
    // Looking first avoids waking the sender when the wish is unchanged. A busy sender also gives
    // false, so the wish then has to be repeated by a later call.
    if (LookAtSender([wanted](SenderCore &core) { return core.seedWanted != wanted; })) {
        ChangeSender([wanted](SenderCore &core) { SenderWantsSeed(core, wanted); });
    }
}

bool TakeBoardSeed(uint32_t &seed) {
    bool stale = false;
    const bool taken = LookAtSender([&seed, &stale](SenderCore &core) {
        // Read before the take, which clears seedReady even for a seed that is too old; ready but
        // not taken therefore means expired.
        stale = core.seedReady;
        return SenderTakeSeed(core, seed);
    });
    if (!taken && stale) {
        WakeBoardSender(); // too old: a fresh one is wanted
    }
    return taken;
}

void WatchLastRun(uint32_t seed, int32_t score) {
    ChangeSender([seed, score](SenderCore &core) { SenderWatchLastRun(core, seed, score); });
}

LastRun LastRunOnBoard() {
    LookAtSender([](SenderCore &core) {
        lastRunSeen = core.lastRun;
        return true;
    });
    return lastRunSeen;
}

void AskBoardCode(BoardCode kind, const std::string &typed) {
    ChangeSender([kind, &typed](SenderCore &core) { SenderAskCode(core, kind, typed); });
}

bool TakeBoardCode(BoardCodeAnswer &answer) {
    return LookAtSender([&answer](SenderCore &core) { return SenderTakeCode(core, answer); });
}

bool IsDailyRunOffered() {
    // Once a look has succeeded the offer stays, so a busy moment cannot withdraw it.
    offered = offered || LookAtSender([](SenderCore &) { return true; });
    return offered;
}

bool NewDailyAttempt(std::string &attempt, std::string &error) {
    return RandomHex(16, attempt, error);
}

void AskDailyRun(const std::string &attempt) {
    ChangeSender([&attempt](SenderCore &core) { SenderAskDaily(core, attempt); });
}

bool TakeDailyStart(DailyStart &start) {
    return LookAtSender([&start](SenderCore &core) { return SenderTakeDailyStart(core, start); });
}

void WatchDailyRun(uint32_t seed) {
    // Without this, a busy look in DailyVerdict would give the previous run's verdict for the new
    // one.
    verdictSeen.judged = false;
    ChangeSender([seed](SenderCore &core) { SenderWatchDaily(core, seed); });
}

bool DailyVerdict(int64_t &rank, std::string &refusal) {
    LookAtSender([](SenderCore &core) {
        verdictSeen.judged = SenderDailyVerdict(core, verdictSeen.rank, verdictSeen.refusal);
        return true;
    });
    rank = verdictSeen.rank;
    refusal = verdictSeen.refusal;
    return verdictSeen.judged;
}
