// What the parts of the SDL window backend tell each other: the window, the
// event pump with its end request and activity, the joypad, the presentation
// and the single-instance lock.
#pragma once

#include <SDL.h>

#include <cstdint>

// Xlib's Display; its header is left out here, as its macros clash with other
// code.
struct _XDisplay;

namespace sdlkit {

// window.cpp: the open window, null before KitStart and after KitFinish.
SDL_Window *OpenWindow();
// The X display the window is on; null on any other window system.
_XDisplay *X11DisplayOf(SDL_Window *window);

// display_mode.cpp: where a window of that size goes: centred on the primary
// display, or at its top-left corner where the display is smaller.
SDL_Point WindowPosition(int width, int height);
// Sizes the hidden new window and sets full screen, as chosen.
void StartDisplayMode(SDL_Window *window, bool windowedByGame);
// F11 and Alt+Enter switch full screen; F9 and F10 step the window's scale.
void OnKeyPressed(const SDL_Keysym &key);

// events.cpp
// Forgets an earlier end request and focus loss: a new window starts active.
void ResetEvents();
// Handles every pending event: the end request, focus and joypads.
void PumpEvents();
// True from the moment the window is closed or SIGINT/SIGTERM arrives.
bool EndRequested();
// Returns at once while the window is active (pumping the events first unless
// that was done since the last frame went out); otherwise keeps servicing
// events until it is active again or its end is requested.
void WaitWhileInactive();
// ProcessMessage without its pause for polling loops: pumps the events and
// WaitWhileInactive, then -1 once the end is requested, else 0.
int32_t ServiceWindow();
// PresentFrame tells the pump that a frame went out.
void NoteFramePresented();

// input.cpp: joypad 1 is the first joystick plugged in; another takes its
// place when it is pulled out.
void OnJoystickAdded(int32_t deviceIndex);
void OnJoystickRemoved(SDL_JoystickID instance);
void ClosePad();

// present.cpp: the frame pacing and the way frames reach the window.
// OpenPresentation shows the window black.
bool OpenPresentation(SDL_Window *window);
void ClosePresentation();
// The window's content was lost or its size changed: the next frame redraws
// all of it.
void NoteWindowDamaged();

// instance_lock.cpp: one running copy per user. Acquire reports why it failed.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

} // namespace sdlkit
