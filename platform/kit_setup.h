// The kit's configuration, for the layer above the game (the command line,
// replays): the program calls these before or around RunGame. The game never
// includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The folders a relative picture path (media/...) is looked up in, in order;
// the first that holds the file is used. Empty (the default): the working
// directory alone.
void SetPictureFolders(const std::vector<std::string> &folders);

// Prints "zeku: <reason>" as one line on standard error.
void ReportFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Every following ReseedRandom seeds with `seed` instead of the clock.
void SupplyGameSeed(uint32_t seed);
// The seed of the last ReseedRandom: the one the current game started from.
uint32_t GameSeed();

// While set, ReadPad answers filter(the bits held) instead of the bits held.
// Either way the keyboard and joypad are read once a frame (once a turn of a
// loop that polls without presenting), so every read of a frame agrees.
using PadFilter = int32_t (*)(int32_t held);
void SetPadFilter(PadFilter filter);

// Called at the start of every PresentFrame, before the frame is shown; it
// may draw over the frame.
using PresentHook = void (*)();
void SetPresentHook(PresentHook hook);

// Shows one frame in `count` and passes over the others without waiting:
// the game runs `count` times faster. 1 shows every frame.
void ShowOneFrameIn(int32_t count);

// The cell height set by SetTextSize: what draws over a frame puts it back.
int32_t CurrentTextSize();

// From now on ProcessMessage returns -1, as if the window had been closed.
void RequestEnd();

} // namespace kit
