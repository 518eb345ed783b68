// What the parts of the SDL window backend tell each other: the window, the
// event pump with its end request, activity and pause, the keyboard and
// joypad, the presentation, screenshots and the single-instance lock.
#pragma once

#include "kit_setup.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sdlkit {

// window.cpp: the open window, null before KitStart and after KitFinish.
SDL_Window *OpenWindow();

// x11_desktop.cpp: whether the window is on an X display; the desktop's
// scale (1 but on X11, where the desktop sets it, as other window systems
// scale the window themselves); false on an X display that can render by
// the processor alone (a virtual or remote one), and in the browser, whose 2D
// canvas is the cheaper there.
bool IsOnX11(SDL_Window *window);
int32_t DesktopScale(SDL_Window *window);
bool MayHaveGraphicsCard(SDL_Window *window);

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
// PumpEvents, unless that was done since the last frame went out and within
// the last millisecond.
void PumpEventsUnlessFresh();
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
// Between frames: saves the back buffer if F12 was pressed since the last
// call.
void TakeAskedScreenshot();
// Between frames: if the pause key was pressed since the last call and pausing
// is allowed, shows the frame paused until the key is pressed again or the end
// is requested.
void PauseIfAsked();
// Between frames: if F1 or the joypad's Back was pressed, runs the options
// hook; true when it did.
bool ShowOptionsIfAsked();

// input.cpp: joypad 1 is the first joystick plugged in; another takes its
// place when it is pulled out.
void OnJoystickAdded(int32_t deviceIndex);
void OnJoystickRemoved(SDL_JoystickID instance);
void ClosePad();
// A press of a key or of joypad 1's button bound to the action.
bool IsPressOf(kit::Action action, const SDL_Event &event);
// ProcessMessage starts a new frame: the next ReadPad reads the pad afresh.
void UnlatchPad();
// The button a press event is of, numbered as the bindings number them; -1
// for any other event or pad.
int32_t PressedButton(const SDL_Event &event);
// Whether an event comes from joypad 1, and whether that has SDL's
// game-controller mapping.
bool IsPadEvent(SDL_JoystickID instance);
bool PadIsController();
// The keyboard as the game reads it: SDL's state less the keys held when the
// options closed, until each is released.
const Uint8 *HeldKeys();
// The keys and buttons held now reach the game only once released.
void IgnoreHeldInput();

// menu_input.cpp: an event as the options read it (move None and nothing
// else for events that mean nothing there).
kit::MenuPress MenuPressOf(const SDL_Event &event);

// present.cpp: the frame pacing and the way frames reach the window.
// OpenPresentation shows the window black.
bool OpenPresentation(SDL_Window *window);
void ClosePresentation();
// The window's content was lost or its size changed: the next frame redraws
// all of it.
void NoteWindowDamaged();
// Shows again what was shown last in place of a frame (the paused picture or
// the options).
void ShowAgain();
// Shows the game's last frame again, once what stood in its place is gone.
void ShowFrameAgain();

// screenshot.cpp: F12 copies the back buffer, a writer thread saves it as
// screenshots/zeku-<date>-<time>.png in the working directory.
void SaveScreenshot(const uint32_t *pixels);
// Waits until every screenshot asked for is written.
void FinishScreenshots();

// sound.cpp: opened by KitStart after the window (in the browser, at the
// first key press); without an audio device the game plays silently
// (OpenSound reports why and returns false). The sound pauses while the
// window is inactive.
bool OpenSound();
void CloseSound();

// alsa_messages.cpp: ALSA's own lines about a missing card kept off standard
// error, before SDL's audio starts (on the desktop).
void KeepAlsaMessagesOff();
// Each key press; in the browser the first opens the sound.
void NoteKeyPressed();
// Stops and frees every loaded sound and music; the handles given so far
// play nothing and are given again by the next loads.
void ReleaseSounds();
void PauseSound();
void ResumeSound();
// Flips the mute (the M key).
void ToggleMute();

// wave_check.cpp: for a RIFF WAVE file, cuts every chunk length (the RIFF
// one too) to what the file holds; false when its sample rate (1 to 384 kHz)
// or channel count (1 to 8) is out of range. Other files are left as they are.
bool PrepareWave(std::vector<uint8_t> &file);

// instance_lock.cpp: one running copy per user. Acquire reports why it failed.
bool AcquireInstanceLock();
void ReleaseInstanceLock();

} // namespace sdlkit
