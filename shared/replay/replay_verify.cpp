#include "replay_verify.h"

#include "actors.h"
#include "headless_run.h"
#include "replay_recorder.h"

ReplayVerdict VerifyReplay(const Replay &replay) {
    ReplayCheck check(&replay);
    BeginFreshRun(replay.seed);
    ReplayVerdict verdict;
    const int32_t limit = static_cast<int32_t>(replay.pads.size());
    verdict.frames =
        PlayHeadlessFrames(replay.pads, limit, [&check](int32_t) { check.AfterFrame(); });
    verdict.score = score;
    verdict.outcome = CurrentOutcome();
    verdict.verified = check.Matches(verdict.difference);
    return verdict;
}
