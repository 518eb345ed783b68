// What the two backends share with the kit's common code: the software back
// buffer, the random generator's seed, the record of draw calls and the
// one-line failure reports (declared with the kit's configuration). The game
// never includes this header.
#pragma once

#include "kit_setup.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace kit {

// The 640 x 480 back buffer, row after row, one 0x00RRGGBB value a pixel.
// Whoever asks for it may write anywhere, so the whole buffer then counts as
// drawn on; FramePixels is for reading it.
uint32_t *BackBufferPixels();
const uint32_t *FramePixels();

// The same buffer for the kit's own drawing operations, which say with
// MarkDrawn which area they wrote: columns [left, right) of rows [top,
// bottom), within the buffer. Whatever else writes it calls MarkAllDrawn.
uint32_t *PixelsToDrawOn();
void MarkDrawn(int64_t left, int64_t top, int64_t right, int64_t bottom);
void MarkAllDrawn();

// Fill an area within the buffer, or all of it, with black, skipping what is
// black already because nothing was drawn on it since the last BlackenDrawn.
void FillBlack(int64_t left, int64_t top, int64_t right, int64_t bottom);
void BlackenDrawn();

// What is drawn on is kept in pieces of 16 pixels of a row, 64 bytes, bit N
// of a row's word standing for pixels 16 N to 16 N + 15. ChangedPieces tells
// which pieces were written since the last ForgetChanges, for a presenter
// that keeps the frame it was last given and copies only what changed: every
// piece where anything outside the kit's drawing may have written.
constexpr int32_t PieceWidth = 16;
const uint64_t *ChangedPieces();
void ForgetChanges();

// The window backend may lend memory that the window shows, of the same
// layout, holding the same picture: the game then draws straight into it.
// TakeBackBufferBack copies what it holds into the kit's own buffer, which is
// the back buffer again; the lender calls it before that memory goes away or
// gets another picture. Lending null gives the kit its own buffer back as it
// was, for memory that went away before it could be copied.
void LendBackBuffer(uint32_t *pixels);
void TakeBackBufferBack();
bool IsBackBufferLent();

bool ArePixelsDrawn();

// Seeds the one process-wide generator behind RandomUpTo.
void SeedRandom(uint32_t seed);
// ReseedRandom of both backends: seeds with the seed supplied from above when
// there is one, else with the backend's own, and remembers which.
void ReseedForGame(uint32_t ownSeed);

// One drawing operation as the game called it (text after formatting, as the
// Shift-JIS bytes it drew).
struct DrawCall {
    enum Kind { Clear, Image, Rect, Text } kind;
    int32_t x, y, x2, y2; // x2, y2: Rect only
    int32_t image;        // Image only: the handle as given
    int32_t colour;       // Rect and Text: the colour value as given
    int32_t fill;         // Rect only
    int32_t textSize;     // Text only: the cell height it was drawn at
    std::string text;     // Text only
};

// Called for every drawing operation when set; the headless backend records
// through it. Null (the default) records nothing.
using DrawObserver = void (*)(const DrawCall &call);
void SetDrawObserver(DrawObserver observer);
void NotifyDraw(const DrawCall &call);
bool IsDrawObserved();

// Releases loaded pictures and the font: KitFinish of both backends calls these.
void ReleaseImages();
void ReleaseText();

// Writes a 640 x 480 picture laid out like the back buffer to `file` as an
// 8-bit RGB PNG; false on failure. The file is left open for the caller.
bool WritePicturePng(std::FILE *file, const uint32_t *pixels);

// Opens a picture file for reading, a relative path in the first of the
// folders set by SetPictureFolders that holds it; null when none does. Sound
// files are opened the same way.
std::FILE *OpenPicture(const std::string &path);

// Sounds started in the frame being made, so that each starts once a frame.
// True the first time a sound handle is asked about since the last
// ForgetSoundStarts; PresentFrame of both backends calls ForgetSoundStarts.
bool IsFirstStartThisFrame(int32_t sound);
void ForgetSoundStarts();

} // namespace kit
