// The shots: the player's blue-white plasma lance and the enemy's pink orb,
// whose dark rim keeps it readable over bright sprites.
#include "pictures.h"

#include "pixel_grid.h"

IndexedPicture PlayerShot() {
    static const std::vector<PaletteEntry> palette = {
        {'o', {24, 56, 150}},   // outer glow
        {'b', {40, 120, 230}},  // glow
        {'c', {80, 200, 255}},  // plasma
        {'C', {170, 240, 255}}, // hot plasma
        {'w', {255, 255, 255}}, // core
    };
    // clang-format off
    return FromGrid({
        "................",
        ".....oooooo.....",
        "....oobccboo....",
        "...oobcwwcboo...",
        "...obcCwwCcbo...",
        "...obcCwwCcbo...",
        "..obcCwwwwCcbo..",
        "..obcCwwwwCcbo..",
        "..obcCwwwwCcbo..",
        "..obcCCwwCCcbo..",
        "..obccCwwCccbo..",
        "..obbcCwwCcbbo..",
        "...obcCwwCcbo...",
        "...obcCCCCcbo...",
        "...ooccCCccoo...",
        "....obcCCcbo....",
        "....obcCCcbo....",
        "....obcCCcbo....",
        "....obccccbo....",
        ".....obccbo.....",
        ".....obccbo.....",
        ".....obccbo.....",
        ".....obccbo.....",
        "......occo......",
        "......obbo......",
        "......obbo......",
        "......obbo......",
        ".......oo.......",
        ".......oo.......",
        "................",
    }, palette);
    // clang-format on
}

IndexedPicture EnemyShot() {
    static const std::vector<PaletteEntry> palette = {
        {'o', {80, 16, 72}},    // dark rim
        {'d', {176, 24, 96}},   // deep pink
        {'m', {240, 64, 128}},  // pink
        {'l', {255, 150, 190}}, // light pink
        {'w', {255, 244, 250}}, // core
    };
    // clang-format off
    return FromGrid({
        "......oooo......",
        "....ooddddoo....",
        "...odmmmmmddo...",
        "..odmmlllmmddo..",
        "..odmlwwllmddo..",
        "..ommwwwwlmmdo..",
        ".odmmlwwllmmddo.",
        "..odmlllllmmdo..",
        "..odmmmlmmmddo..",
        "..oddmmmmmdddo..",
        "...oddddddddo...",
        "....ooddddoo....",
        "......oooo......",
    }, palette);
    // clang-format on
}
