/*
 * Reads a replay's text, verifies the replay it holds and copies the verdict into one result.
 */
#include "run_verdict.h"

#include "intake.h"
#include "replay_verify.h"

RunResult JudgeReplay(const std::string &replayText) {
    RunResult result;
    Replay replay;
    // A text not accepted here is never verified: the result goes back with its error, other
    // fields at their defaults.
    if (!AcceptReplay(replayText, replay, result.error)) {
        return result;
    }
    PlayIdentity play;
    const ReplayVerdict verdict = VerifyReplay(replay, &play);
    result.verified = verdict.verified;
    result.score = verdict.score;
    result.outcome = OutcomeName(verdict.outcome);
    result.frames = verdict.frames;
    if (verdict.verified) {
        result.play = std::move(play);
    } else {
        result.error = verdict.difference.what;
        result.frame = static_cast<int64_t>(verdict.difference.frame);
    }
    return result;
}
