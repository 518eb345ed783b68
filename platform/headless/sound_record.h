// What the headless KitStart and KitFinish do to the sound record.
#pragma once

namespace headless {

// Forgets the calls recorded and the sounds started this frame.
void ClearSoundRecord();
// Forgets the loaded sounds and music, as the real backend frees them.
void ReleaseSounds();

} // namespace headless
