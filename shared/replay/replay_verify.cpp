/*
 * Plays the recorded pads through the headless game while a ReplayCheck follows each frame, then
 * reports what the run made. Score and outcome come from the game's globals, so they are read
 * before another run can begin.
 */
#include "replay_verify.h"

#include "actors.h"
#include "headless_run.h"
#include "replay_recorder.h"

#include <optional>

ReplayVerdict VerifyReplay(const Replay &replay, PlayIdentity *identity) {
    ReplayCheck check(&replay);
    BeginFreshRun(replay.seed);
    ReplayVerdict verdict;
    const int32_t limit = static_cast<int32_t>(replay.pads.size());
    // Stays empty without `identity`, so a plain verification does no tracking.
    std::optional<PlayIdentityTracker> tracker;
    if (identity != nullptr) {
        tracker.emplace(replay.gameVersion, replay.seed);
    }
    verdict.frames = PlayHeadlessFrames(replay.pads, limit, [&](int32_t) {
        check.AfterFrame();
        if (tracker) {
            tracker->AfterFrame();
        }
    });
    if (tracker) {
        *identity = tracker->Finish();
    }
    verdict.score = score;
    verdict.outcome = CurrentOutcome();
    verdict.verified = check.Matches(verdict.difference);
    return verdict;
}
