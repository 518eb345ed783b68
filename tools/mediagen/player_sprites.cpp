// The player's fighter: white and blue, red leading edges, twin engines.
#include "pictures.h"

#include "pixel_grid.h"

// Shared by the idle and the banking sprites, so a changed colour shows in all three. FromGrid
// numbers the entries by position: 'o' becomes index 1 and 'F' index 14, after the transparent
// index 0. Keys are case-sensitive, with capitals for a second shade of a part: 'c' is the canopy,
// 'C' its glint. 'R' appears only in the banking grid and its mirror. Keep '.' out of the keys,
// since FromGrid takes it as transparent before looking here. Keep the colours different from
// Transparent too, because Stamp and Glow recognise background by colour and would treat such
// pixels as holes.
static const std::vector<PaletteEntry> FighterPalette = {
    {'o', {28, 36, 84}},    // outline, dark navy
    {'d', {56, 72, 128}},   // steel in shadow
    {'m', {104, 128, 184}}, // steel
    {'l', {176, 196, 232}}, // steel in light
    {'w', {236, 244, 255}}, // white hull
    {'c', {24, 88, 160}},   // canopy
    {'C', {120, 220, 255}}, // canopy glint
    {'r', {216, 48, 64}},   // red leading edge
    {'R', {128, 28, 48}},   // red leading edge in shadow
    {'g', {88, 92, 108}},   // gun metal
    {'G', {150, 156, 172}}, // gun metal in light
    {'y', {255, 244, 176}}, // exhaust core
    {'f', {255, 160, 48}},  // exhaust flame
    {'F', {208, 72, 32}},   // exhaust tip
};

// The grid is 40 columns by 45 rows, the same size as the banking one, so swapping sprites does
// not change the picture's extent. The nose sits in columns 19 and 20, the exact middle. Left and
// right halves match except for the canopy glint in column 18, so an edit to one wing needs the
// same edit on the other. A row that gains or loses a character stops the generator in FromGrid.
// The formatter is switched off to keep one row to a line, which is what makes the drawing
// readable.
IndexedPicture PlayerIdle() {
    // clang-format off
    return FromGrid({
        "...................oo...................",
        "..................owwo..................",
        "..................owwo..................",
        ".................olwwlo.................",
        ".................olwwlo.................",
        "................olwwwwlo................",
        "................olwccwlo................",
        "................olcccclo................",
        "...............olcCcccclo...............",
        "...............olcCcccclo...............",
        "...............olcCcccclo...............",
        "...............olcccccclo...............",
        "...............olcccccclo...............",
        "...............olcccccclo...............",
        "...............olcccccclo...............",
        "..............omlcccccclmo..............",
        "..G...........omllcwwcllmo...........G..",
        "..g..........oommlwwwwlmmoo..........g..",
        "..g.........orrmmlwwwwlmmrro.........g..",
        "..g........orrlmmlwwwwlmmlrro........g..",
        ".ogo......orrllmmlwwwwlmmllrro......ogo.",
        ".odo.....orrlllmmlwwwwlmmlllrro.....odo.",
        ".odo....orrllllmmlwwwwlmmllllrro....odo.",
        ".odo...orrlllllmmlwwwwlmmlllllrro...odo.",
        ".odo..orrllllllmmlwwwwlmmllllllrro..odo.",
        ".odo.orrlllllllmmlwwwwlmmlllllllrro.odo.",
        ".odoorrlllllllldmlwwwwlmdllllllllrroodo.",
        ".odorrlllllldddmmlwwwwlmmdddllllllrrodo.",
        ".odrrllllllldddmmlwwwwlmmdddlllllllrrdo.",
        ".odrmmmmmmmldddmmlwwwwlmmdddlmmmmmmmrdo.",
        ".odmmmmmmmmmdddmmlwwwwlmmdddmmmmmmmmmdo.",
        ".odmmmmmmmmmdddmmlwwwwlmmdddmmmmmmmmmdo.",
        ".odoooooooooddddmlwwwwlmddddooooooooodo.",
        ".odo........odddmlwwwwlmdddo........odo.",
        ".odo........odddmlwwwwlmdddo........odo.",
        ".ooo........odddmoooooomdddo........ooo.",
        "............odddo......odddo............",
        "............oGGGo......oGGGo............",
        "............ogggo......ogggo............",
        ".............fyf........fyf.............",
        ".............fyf........fyf.............",
        ".............fyf........fyf.............",
        "..............f..........f..............",
        "..............F..........F..............",
        "........................................",
    }, FighterPalette);
    // clang-format on
}

// Rolling right: the right wing dips away from the light and foreshortens more
// than the left one, and the canopy slides toward the turn.
IndexedPicture PlayerBankRight() {
    // clang-format off
    return FromGrid({
        "....................oo..................",
        "...................owlo.................",
        "...................owlo.................",
        "..................olwlmo................",
        "..................olwlmo................",
        ".................olwwllmo...............",
        ".................olwcclmo...............",
        ".................olccccmo...............",
        "................olcCccccmo..............",
        "................olcCccccmo..............",
        "................olcCccccmo..............",
        "................olccccccmo..............",
        "................olccccccmo..............",
        "................olccccccmo..............",
        "................olccccccmo..............",
        "...............omlccccccmdo.............",
        ".....G.........omllcwlcmmdo.......G.....",
        ".....g........oommlwwllmddoo......g.....",
        ".....g.......orrmmlwwllmddRRo.....g.....",
        ".....g......orrlmmlwwllmddmRR.....g.....",
        "....ogo.....rrllmmlwwllmddmmRo...ogo....",
        "....odo....orlllmmlwwllmddmmmR...odo....",
        "....odo...orllllmmlwwllmddmmmRo..odo....",
        "....odo..orrllllmmlwwllmddmmmmR..odo....",
        "....odo..rrlllllmmlwwllmddmmmmRo.odo....",
        "....odo.orllllllmmlwwllmddmmmmmR.odo....",
        "....odoorllllllldmlwwllmddmmmmmRoodo....",
        "....odorrlllldddmmlwwllmdddddmmmRodo....",
        "....odrrllllldddmmlwwllmdddddmmmRRdo....",
        "....odrlllllldddmmlwwllmdddddddddRdo....",
        "....odllllllldddmmlwwllmdddddddddddo....",
        "....odllllllldddmmlwwllmdddddddddddo....",
        "....odoooooooddddmlwwllmdddddooooodo....",
        "....odo......odddmlwwllmddddo....odo....",
        "....odo......odddmlwwllmddddo....odo....",
        "....ooo......odddmooooooddddo....ooo....",
        ".............odddo......odddo...........",
        ".............oGGGo......oGGGo...........",
        ".............ogggo......ogggo...........",
        "..............fyf........fyf............",
        "..............fyf........fyf............",
        "..............fyf........fyf............",
        "...............f..........f.............",
        "...............F..........F.............",
        "........................................",
    }, FighterPalette);
    // clang-format on
}

// The left bank has no grid of its own: an edit to the right-bank grid changes both sprites, and
// the two stay exact mirror images in size, outline and palette. The nose shows the effect: it
// lies in columns 20 and 21 of the right bank, one pixel right of the idle sprite's, and lands in
// columns 18 and 19 here, one pixel left of it.
IndexedPicture PlayerBankLeft() {
    // Flipping moves the shading along with the outline. The bright wing, on the left in the right
    // bank, is on the right here, and the canopy glint goes from column 19 to column 20. The wing
    // that dips is therefore the dark, narrow one in both banks.
    return MirrorLeftRight(PlayerBankRight());
}
