// `zeku --replay FILE`: a recorded game played back in the window at 60
// frames a second, "REPLAY" shown, with the viewer's keys (replay_viewer.h),
// Escape to stop. The pad does not steer; nothing is saved.
#pragma once

#include "replay_file.h"

// Before RunGame, in the data folder: the game will play `replay` (kept by
// the caller) from the title's first frame to its result screen, then end.
// The frame's stages of playback (frame_stages.cpp), in this order.
void PlayBack(const Replay &replay);

// Switches the game's saving off (the best score is already loaded).
void SwitchSavingOff();
// The viewer acts on its keys and draws its label; on a play frame it may
// take the play state to another frame.
void ViewReplayFrame();
// Every 60 play frames: the state against the replay's hash, said once when
// they part.
void CheckReplayState();
// On the result screen: the notice says what the run's own result screen said.
void ShowRecordedResultNotice();
// Ends the program once the result has been shown, or where a quit game was
// quit; last, as it notes the scene for the next frame.
void EndReplayWhenOver();
