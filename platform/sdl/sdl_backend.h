// What the parts of the SDL window backend tell each other: the window, the
// event pump with its end request and activity, the joypad, the presentation
// and the single-instance lock.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdlkit {

// window.cpp: the open window, null before KitStart and after KitFinish.
SDL_Window *OpenWindow();

// events.cpp
// Forgets an earlier end request and focus loss: a new window starts active.
void ResetEvents();
// Handles every pending event: the end request, focus and joypads.
void PumpEvents();
// True from the moment the window is closed or SIGINT/SIGTERM arrives.
bool EndRequested();
// Returns at once while the window is active; otherwise keeps servicing events
// until it is active again or its end is requested.
void WaitWhileInactive();
// ProcessMessage without its pause for polling loops: WaitWhileInactive, then
// -1 once the end is requested, else 0.
int32_t ServiceWindow();
// PresentFrame tells the pump that a frame went out.
void NoteFramePresented();

// input.cpp: joypad 1 is the first joystick plugged in; another takes its
// place when it is pulled out.
void OnJoystickAdded(int32_t deviceIndex);
void OnJoystickRemoved(SDL_JoystickID instance);
void ClosePad();
// ProcessMessage starts a new frame: the next ReadPad reads the pad afresh.
void UnlatchPad();

// present.cpp: the renderer, the texture the back buffer goes through and the
// frame pacing. OpenPresentation shows the window black.
bool OpenPresentation(SDL_Window *window, bool fullScreen);
void ClosePresentation();

// instance_lock.cpp: one running copy per user. Acquire reports why it failed.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

} // namespace sdlkit
