// Watching a replay as players study one: P (or the pad's Start) holds the
// picture and goes on; `.` shows the next frame and `,` the one before,
// holding there; `[` and `]` (the pad's shoulders) halve and double the
// speed from 1/4x to 8x, Space held four times that; Left and Right jump 10 s
// back and forward, Home to the start, N to the next mark. The speed, or
// "HOLD", shows under "REPLAY".
#pragma once

#include "replay_file.h"
#include "replay_marks.h"

#include <cstdint>
#include <vector>

// Before RunGame, with the replay the playback plays (kept by the caller).
void StartViewer(const Replay &replay);

// From the pad filter: whether Space is held.
void NoteFastForward(bool held);

// Before a play frame is shown (the frame that ends play included): acts on
// the presses since the last frame, holds the picture while asked to, and
// draws the label. The game's play state may be another frame's on return.
void ViewPlayFrame();

// Before any other frame is shown: the label alone, at the usual speed.
void ViewOtherFrame();

// For the page's bar: the run's play frames, the marks (found at the first
// play frame), the frame shown and whether it is held.
int32_t ViewerLength();
bool ViewerMarksFound();
const std::vector<ReplayMark> &ViewerMarks();
int32_t ViewerFrame();
bool ViewerHeld();
// A jump asked for from outside: taken at once while held, else at the
// next frame.
void AskViewerJump(int32_t frame);
// Told after each play frame is shown and, while held, every few
// milliseconds: the moment to look at the viewer and ask for a jump.
void SetViewerListener(void (*listener)());
