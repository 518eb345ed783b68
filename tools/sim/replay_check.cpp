/*
 * Compares a run with a recorded replay in two stages: state hashes at intervals during play, then
 * length, outcome and score once the run is over. The first hash mismatch is kept and wins over
 * the later checks, so the reported line names the earliest difference found.
 */
#include "replay_check.h"

#include "actors.h"
#include "replay_recorder.h"
#include "state_hash.h"

#include <cstdio>

namespace {

std::string FrameReason(size_t frame, const std::string &what) {
    return "frame " + std::to_string(frame) + ": " + what;
}

} // namespace

void ReplayCheck::AfterFrame() {
    ++framesPlayed_;
    if (replay_ == nullptr || !firstDifference_.empty() || framesPlayed_ % HashInterval != 0) {
        return;
    }
    // The first hash belongs to frame HashInterval, not frame 0: that frame gives index 0, and
    // twice as many gives 1. Frames past the last recorded hash are not compared.
    const size_t index = framesPlayed_ / HashInterval - 1;
    const uint32_t hash = PlayStateHash();
    if (index < replay_->hashes.size() && hash != replay_->hashes[index]) {
        char hashes[64];
        std::snprintf(hashes, sizeof hashes, " (state hash %08x, recorded %08x)", hash,
                      replay_->hashes[index]);
        firstDifference_ =
            FrameReason(framesPlayed_, "the play state differs from the recording") + hashes;
    }
}

bool ReplayCheck::Matches(std::string &difference) const {
    if (replay_ == nullptr) {
        return true;
    }
    difference = firstDifference_;
    const Outcome outcome = CurrentOutcome();
    const size_t recorded = replay_->pads.size();
    // A run that stopped early is reported by its length first; the outcome and score below are
    // compared only while no difference has been found.
    if (difference.empty() && framesPlayed_ < recorded) {
        difference = FrameReason(
            framesPlayed_, std::string("the game ends in ") + OutcomeName(outcome) +
                               ", the recording goes on to frame " + std::to_string(recorded));
    }
    // Quit here means the run still had no ending, hence the different wording.
    if (difference.empty() && outcome != replay_->outcome) {
        const std::string run = outcome == Outcome::Quit
                                    ? std::string("the game goes on")
                                    : std::string("the game ends in ") + OutcomeName(outcome);
        difference =
            FrameReason(framesPlayed_, run + ", the recording in " + OutcomeName(replay_->outcome));
    }
    if (difference.empty() && score != replay_->score) {
        difference =
            FrameReason(framesPlayed_, "score " + std::to_string(score) + ", the recording says " +
                                           std::to_string(replay_->score));
    }
    return difference.empty();
}
