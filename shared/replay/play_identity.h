// What a run did, worked out while it is played: the play digest after the
// frame in which the craft has moved for ten seconds, or after the run's last
// frame when it moved less. Two runs whose identities match went through the
// same states up to there, whatever their pads: one is a copy of the other.
// A frame counts as moving when the craft's position changed in it, so a
// craft held against an edge, or left and right together, does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ten seconds of the craft moving.
inline constexpr int32_t OpeningMovingFrames = 600;

struct PlayIdentity {
    // Frames played up to the digest (the frame it follows, counted from 1).
    int32_t frame = 0;
    uint64_t digest = 0;
    // The craft moved fewer than OpeningMovingFrames: the digest is the run's
    // last, and a longer run that passes through it is a copy of the whole.
    bool whole = false;
    // The digest after each frame up to `frame`: path[k] after frame k + 1.
    std::vector<uint64_t> path;
    // Frames up to `frame` in which the craft moved.
    int32_t movingFrames = 0;
};

// Follows one run, begun by BeginFreshRun just before it is made.
class PlayIdentityTracker {
  public:
    PlayIdentityTracker(const std::string &gameVersion, uint32_t seed);
    // After each frame's step; does nothing more once the identity is known.
    void AfterFrame();
    // Once the run is over.
    PlayIdentity Finish();

  private:
    PlayIdentity identity_;
    uint64_t digest_;
    int32_t movingFrames_ = 0;
    int32_t lastX_, lastY_;
};
