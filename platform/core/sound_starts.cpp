// Which sounds were started in the frame being made.
#include "core/kit_core.h"

#include <bitset>

namespace {

// Far more than the game loads; a handle beyond counts as always first.
constexpr int32_t TrackedSounds = 64;
std::bitset<TrackedSounds> startedThisFrame;

} // namespace

bool kit::IsFirstStartThisFrame(int32_t sound) {
    if (sound < 0 || sound >= TrackedSounds) {
        return true;
    }
    const bool first = !startedThisFrame.test(static_cast<size_t>(sound));
    startedThisFrame.set(static_cast<size_t>(sound));
    return first;
}

void kit::ForgetSoundStarts() {
    startedThisFrame.reset();
}
