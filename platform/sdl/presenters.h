// The two ways a frame reaches the window. Present.cpp picks one when the
// window opens and paces the frames; each way puts a picture (the back
// buffer, or the paused picture) into the window scaled by a whole factor, then
// hands it over.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdlkit {

// present.cpp: whether the frames go through the card, and one picture drawn
// and handed over at once.
bool PresentsThroughCard();
void ShowPicture(const uint32_t *pixels);

// How frames are paced (the desktop's display, or the browser's frame clock).
// StartPacing once the window shows black; before each frame is handed
// over, WaitUntilFrameDue; after, NoteFrameHandedOver.
void StartPacing();
void WaitUntilFrameDue();
void NoteFrameHandedOver();

// A graphics card's renderer (its texture scaled on the card), where one is at
// hand; null where there is none, or only one drawn by the processor on a
// window system that can show the window's own surface instead.
bool OpenCardRenderer(SDL_Window *window);
void CloseCardRenderer();
void DrawWithCard(const uint32_t *pixels);
void HandOverWithCard();
// Whether the card's hand-over waits for the display's retrace.
bool CardOffersVsync();
void SetCardVsync(bool on);

// The window's own surface, drawn by the processor.
bool OpenSurface(SDL_Window *window);
void CloseSurface();
void DrawOnSurface(const uint32_t *pixels);
void HandOverSurface();
void RedrawWholeSurface();
// surface_hand_over.cpp: the window's surface shown, all of it where `part`
// is null, else that part of it.
void ShowWindowSurface(SDL_Window *window, SDL_Surface *surface, const SDL_Rect *part);

} // namespace sdlkit
