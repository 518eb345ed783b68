// What has been drawn on the back buffer since it was last all black, in
// pieces of 16 pixels of a row (64 bytes, one cache line each). The game
// clears the screen every frame and then draws a black field with a few
// sprites and black side panels: clearing only the pieces drawn on, and
// covering in black only those, writes a small part of the buffer instead of
// all of it, and a third of it again for the panels.
#include "core/kit_core.h"
#include "kit.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using kit::PieceWidth;
constexpr int64_t PiecesPerRow = ScreenWidth / PieceWidth;
static_assert(ScreenWidth % PieceWidth == 0 && PiecesPerRow <= 64,
              "a row's pieces are the bits of one 64-bit word");
constexpr uint64_t AllPieces = (uint64_t{1} << PiecesPerRow) - 1;

using RowPieces = std::array<uint64_t, ScreenHeight>;

constexpr RowPieces EveryPiece() {
    RowPieces rows{};
    for (uint64_t &pieces : rows) {
        pieces = AllPieces;
    }
    return rows;
}

// Which pieces of each row are drawn on: all of them before the first clear,
// and once anything else may have written the buffer.
RowPieces drawnPieces = EveryPiece();

// Which pieces were written since the presenter last took the frame; all of
// them until it first does, and once anything else may have written.
RowPieces changedPieces = EveryPiece();

// The pieces from the one holding column `left` to the one holding `right` -
// 1; none when left >= right.
uint64_t PiecesTouching(int64_t left, int64_t right) {
    if (left >= right) {
        return 0;
    }
    const int64_t first = left / PieceWidth, last = (right - 1) / PieceWidth;
    return (AllPieces >> (PiecesPerRow - 1 - last)) & (AllPieces << first) & AllPieces;
}

// A whole piece is a cache line of its own: written with streaming stores, it
// is not first read back from the window system, which has just read it to
// show the last frame. The caller fences once it has written them all.
void BlackenWholePiece(uint32_t *piece) {
#if defined(__SSE2__)
    if (reinterpret_cast<uintptr_t>(piece) % sizeof(__m128i) == 0) {
        const __m128i black = _mm_setzero_si128();
        __m128i *line = reinterpret_cast<__m128i *>(piece);
        _mm_stream_si128(line, black);
        _mm_stream_si128(line + 1, black);
        _mm_stream_si128(line + 2, black);
        _mm_stream_si128(line + 3, black);
        return;
    }
#endif
    std::fill_n(piece, PieceWidth, 0u);
}

void FenceStreamedPieces() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// Blackens, in each piece of `pieces` on `row`, the part within [left,
// right). Most pieces are whole, too short for a call to the library's fill
// to pay.
void BlackenPieces(uint32_t *row, uint64_t pieces, int64_t left, int64_t right) {
    for (; pieces != 0; pieces &= pieces - 1) {
        const int64_t start = __builtin_ctzll(pieces) * PieceWidth;
        if (start >= left && start + PieceWidth <= right) {
            BlackenWholePiece(row + start);
        } else {
            std::fill(row + std::max(left, start), row + std::min(right, start + PieceWidth), 0u);
        }
    }
}

} // namespace

void kit::MarkAllDrawn() {
    drawnPieces = EveryPiece();
    changedPieces = EveryPiece();
}

void kit::MarkDrawn(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const uint64_t pieces = PiecesTouching(left, right);
    for (int64_t row = top; row < bottom; ++row) {
        drawnPieces[row] |= pieces;
        changedPieces[row] |= pieces;
    }
}

const uint64_t *kit::ChangedPieces() {
    return changedPieces.data();
}

void kit::ForgetChanges() {
    changedPieces.fill(0);
}

void kit::FillBlack(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    uint32_t *row = PixelsToDrawOn() + top * ScreenWidth;
    const uint64_t touched = PiecesTouching(left, right);
    // Pieces wholly inside the area are black afterwards.
    const int64_t firstWhole = (left + PieceWidth - 1) / PieceWidth * PieceWidth;
    const uint64_t covered = PiecesTouching(firstWhole, right / PieceWidth * PieceWidth);
    for (int64_t y = top; y < bottom; ++y, row += ScreenWidth) {
        BlackenPieces(row, drawnPieces[y] & touched, left, right);
        changedPieces[y] |= drawnPieces[y] & touched;
        drawnPieces[y] &= ~covered;
    }
    FenceStreamedPieces();
}

void kit::BlackenDrawn() {
    uint32_t *row = PixelsToDrawOn();
    for (int64_t y = 0; y < ScreenHeight; ++y, row += ScreenWidth) {
        BlackenPieces(row, drawnPieces[y], 0, ScreenWidth);
        changedPieces[y] |= drawnPieces[y];
    }
    FenceStreamedPieces();
    drawnPieces.fill(0);
}
