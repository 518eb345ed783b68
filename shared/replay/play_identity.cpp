/*
 * Chains a digest of the play state from frame to frame until the craft has moved often enough.
 * The constructor takes the craft's starting position, so the scene must already have begun.
 */
#include "play_identity.h"

#include "actors.h"
#include "play_digest.h"

PlayIdentityTracker::PlayIdentityTracker(const std::string &gameVersion, uint32_t seed)
    : digest_(FirstPlayDigest(gameVersion, seed)), lastX_(Player.x), lastY_(Player.y) {
    // Most runs move for their ten seconds within some 1,500 frames.
    identity_.path.reserve(2048);
}

void PlayIdentityTracker::AfterFrame() {
    if (movingFrames_ >= OpeningMovingFrames) {
        return;
    }
    if (Player.x != lastX_ || Player.y != lastY_) {
        ++movingFrames_;
        lastX_ = Player.x;
        lastY_ = Player.y;
    }
    digest_ = NextPlayDigest(digest_);
    identity_.path.push_back(digest_);
}

PlayIdentity PlayIdentityTracker::Finish() {
    identity_.frame = static_cast<int32_t>(identity_.path.size());
    identity_.digest = digest_;
    identity_.whole = movingFrames_ < OpeningMovingFrames;
    identity_.movingFrames = movingFrames_;
    // The path is moved out, not copied, so a tracker gives its identity once.
    return std::move(identity_);
}
