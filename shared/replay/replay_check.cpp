/*
 * Holds a run against a recording in two stages: state hashes while it plays, then its ending. An
 * empty `what` stands for no difference throughout, and the first hash mismatch is kept and stops
 * further comparing.
 */
#include "replay_check.h"

#include "actors.h"
#include "replay_recorder.h"
#include "state_hash.h"

#include <cstdio>

std::string ReplayDifference::Line() const {
    return "frame " + std::to_string(frame) + ": " + what;
}

void ReplayCheck::AfterFrame() {
    ++framesPlayed_;
    if (replay_ == nullptr || !firstDifference_.what.empty() || framesPlayed_ % HashInterval != 0) {
        return;
    }
    // Hash 0 belongs to frame HashInterval, hash 1 to twice that. A frame past the last recorded
    // hash is not compared.
    const size_t index = framesPlayed_ / HashInterval - 1;
    const uint32_t hash = PlayStateHash();
    if (index < replay_->hashes.size() && hash != replay_->hashes[index]) {
        char hashes[64];
        std::snprintf(hashes, sizeof hashes, " (state hash %08x, recorded %08x)", hash,
                      replay_->hashes[index]);
        firstDifference_ = {framesPlayed_,
                            std::string("the play state differs from the recording") + hashes};
    }
}

bool ReplayCheck::Matches(ReplayDifference &difference) const {
    if (replay_ == nullptr) {
        return true;
    }
    difference = firstDifference_;
    if (!difference.what.empty()) {
        return false;
    }
    // The hashes met so far agree, so a difference in the ending is placed at the last frame
    // played. Length is judged before outcome and outcome before score, and only the first
    // mismatch is reported.
    difference.frame = framesPlayed_;
    const Outcome outcome = CurrentOutcome();
    const size_t recorded = replay_->pads.size();
    if (framesPlayed_ < recorded) {
        difference.what = std::string("the game ends in ") + OutcomeName(outcome) +
                          ", the recording goes on to frame " + std::to_string(recorded);
    } else if (outcome != replay_->outcome) {
        // An outcome of Quit is worded as a game still going on.
        const std::string run = outcome == Outcome::Quit
                                    ? std::string("the game goes on")
                                    : std::string("the game ends in ") + OutcomeName(outcome);
        difference.what = run + ", the recording in " + OutcomeName(replay_->outcome);
    } else if (score != replay_->score) {
        difference.what = "score " + std::to_string(score) + ", the recording says " +
                          std::to_string(replay_->score);
    }
    return difference.what.empty();
}
