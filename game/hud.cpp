/*
 * Draws the frame counter, the score, the boss's hit points and the life boxes from the shared
 * game state, changing none of it. Each shadow goes down before the text or box it belongs to,
 * because later drawing covers earlier. PlayStep calls it after the side panels, which would
 * otherwise paint over the life boxes.
 */
#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"

namespace {

// Shadows lie 2 pixels right and down of what they shade.
constexpr int32_t ShadowOffset = 2;

constexpr int32_t MaxLives = 5;
constexpr int32_t LifeBoxLeft = 30;
constexpr int32_t LifeBoxRight = 80;
constexpr int32_t LifeBoxHeight = 15;
constexpr int32_t LifeBoxTop = 100;
constexpr int32_t LifeBoxPitch = 30;

void DrawLifeBoxes() {
    // The lowest boxes stay: they vanish from the top as lives are lost.
    for (int32_t n = 0; n < MaxLives; ++n) {
        // Box n shows only with more than 4 - n lives: 3 lives skip n = 0 and 1 and draw the boxes
        // at 160, 190 and 220.
        if (Player.alive <= MaxLives - 1 - n) {
            continue;
        }
        const int32_t top = LifeBoxTop + LifeBoxPitch * n;
        DrawRect(LifeBoxLeft + ShadowOffset, top + ShadowOffset, LifeBoxRight + ShadowOffset,
                 top + LifeBoxHeight + ShadowOffset, ColorTable[DarkGreen], 1);
        DrawRect(LifeBoxLeft, top, LifeBoxRight, top + LifeBoxHeight, ColorTable[Green], 1);
    }
}

} // namespace

void DrawHud() {
    PrintFormatted(600, 460, ColorTable[Green], "%d", frameCount);
    PrintFormatted(10 + ShadowOffset, 460 + ShadowOffset, ColorTable[DarkGreen], "score %d", score);
    PrintFormatted(10, 460, ColorTable[Green], "score %d", score);
    if (Boss.alive > 0) {
        PrintFormatted(Boss.x + 100 + ShadowOffset, Boss.y + 10 + ShadowOffset, ColorTable[Black],
                       "HP %d", Boss.alive);
        PrintFormatted(Boss.x + 100, Boss.y + 10, ColorTable[White], "HP %d", Boss.alive);
    }
    PrintText(38 + ShadowOffset, 70 + ShadowOffset, "LIFE", ColorTable[DarkGreen], 0);
    PrintText(38, 70, "LIFE", ColorTable[Green], 0);
    DrawLifeBoxes();
}
