// Verifying a replay: the run of its seed and pads must meet every state hash
// it holds, and end at its frame count with its outcome and score.
#pragma once

#include "replay_file.h"

#include <string>

class ReplayCheck {
  public:
    // Null: nothing to check, every run matches.
    explicit ReplayCheck(const Replay *replay) : replay_(replay) {}

    // After every play frame: compares the state where the replay has a hash.
    void AfterFrame();
    // Once the run is over; otherwise one line naming the first frame that
    // differs.
    bool Matches(std::string &difference) const;

  private:
    const Replay *replay_;
    size_t framesPlayed_ = 0;
    std::string firstDifference_;
};
