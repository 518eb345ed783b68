// The platform kit: the only header the game includes.
//
// Every operation returns a signed 32-bit value. Image handles and colours are
// opaque values that the game stores and hands back. Text is a NUL-terminated
// Shift-JIS byte string. Which backend answers (the real window or the headless
// one used by tests and the simulator) is chosen at link time.
#pragma once

#include <cstdint>

// Pad bits returned by ReadPad.
enum : int32_t {
    PadDown = 0x1,
    PadLeft = 0x2,
    PadRight = 0x4,
    PadUp = 0x8,
    PadFire = 0x10, // Z, or button 0 of joypad 1
    PadX = 0x20,
    PadC = 0x40,
    PadA = 0x80,
    PadS = 0x100,
    PadD = 0x200,
    PadQ = 0x400,
    PadW = 0x800,
    PadEscape = 0x1000,
    PadSpace = 0x2000,
};

// The selector of ReadPad: joypad 1 together with the keyboard.
constexpr int32_t PadOneAndKeyboard = 0x1001;
// The draw target of SelectDrawTarget: the back buffer.
constexpr int32_t BackBufferTarget = -2;
// Key code of Escape in the PC scan-code numbering IsKeyDown takes.
constexpr int32_t KeyEscape = 1;

constexpr int32_t ScreenWidth = 640;
constexpr int32_t ScreenHeight = 480;

// Before KitStart.
int32_t ChangeWindowMode(int32_t mode);
int32_t SetWindowTitle(const char *text);

// 0 on success, -1 when the kit cannot start (no display, another copy running).
int32_t KitStart();
int32_t KitFinish();

int32_t SelectDrawTarget(int32_t target);

// 0 while the program may go on, -1 once its end is requested. Like IsKeyDown,
// ReadPad and PresentFrame, it does not return while the window is inactive.
int32_t ProcessMessage();
int32_t IsKeyDown(int32_t code);
int32_t ReadPad(int32_t selector);

// An integer from 0 to n inclusive, every value equally likely.
int32_t RandomUpTo(int32_t n);
// Seeds the generator afresh for a new game: from the clock, unless the layer
// above the game supplies the seed (a replay played back).
int32_t ReseedRandom();

int32_t MakeColor(int32_t red, int32_t green, int32_t blue);

// A handle >= 0, or -1 when the file is missing or cannot be read.
int32_t LoadImage(const char *path);
int32_t DrawImage(int32_t x, int32_t y, int32_t image, int32_t transparent);
int32_t DrawRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t fill);

int32_t PrintText(int32_t x, int32_t y, const char *text, int32_t colour, int32_t edge);
int32_t PrintFormatted(int32_t x, int32_t y, int32_t colour, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t SetTextSize(int32_t size);

// Sound effects play over each other and over the music, which loops until
// stopped or replaced. A handle >= 0, or -1 when the file is missing or cannot
// be read, or when there is no sound at all; playing -1 plays nothing. Sound
// never makes the game wait. A sound started again in the frame it was started
// in is not doubled: the copies would only play louder together.
int32_t LoadSound(const char *path);
int32_t PlaySound(int32_t sound);
int32_t LoadMusic(const char *path);
int32_t PlayMusic(int32_t music);
int32_t StopMusic();

int32_t ClearScreen();
int32_t PresentFrame();
int32_t WaitMillis(int32_t ms);
