// Verifying a replay: the run of its seed and pads must meet every state hash
// it holds, and end at its frame count with its outcome and score.
#pragma once

#include "replay_file.h"

#include <string>

// Where and how a run first went its own way.
struct ReplayDifference {
    size_t frame = 0;
    // "the play state differs from the recording (state hash ..., recorded ...)"
    std::string what;
    // "frame 300: the play state differs ..."
    std::string Line() const;
};

class ReplayCheck {
  public:
    // Null: nothing to check, every run matches.
    explicit ReplayCheck(const Replay *replay) : replay_(replay) {}

    // After every play frame: compares the state where the replay has a hash.
    void AfterFrame();
    // Once the run is over; otherwise the first frame that differs.
    bool Matches(ReplayDifference &difference) const;

  private:
    const Replay *replay_;
    size_t framesPlayed_ = 0;
    ReplayDifference firstDifference_;
};
