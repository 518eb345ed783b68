// The title's figure for the enemy's side: the claw craft seen large, talons
// spread, its green eye open.
#include "materials.h"
#include "parts.h"
#include "pictures.h"

namespace {

constexpr int32_t Size = 200;
constexpr int32_t Middle = Size / 2;

} // namespace

// Painted from back to front: vents, claws, body, then the eye. Later shapes cover the joins of
// earlier ones, so the order of calls decides what shows.
Canvas EnemyFigure() {
    Canvas canvas = MakeCanvas(Size, Size);
    // Engine vents at its back.
    Plate(canvas, Polygon({{72, 14}, {128, 14}, {124, 34}, {76, 34}}), Gunmetal, 2);
    for (int32_t x : {84, 100, 116}) {
        Stroke(canvas, {x, 18}, {x, 30}, 40, Gunmetal.front());
    }
    // Only the left claw is given; its points stop at x = 100, the middle line, where it meets its
    // mirror image.
    PlatePair(canvas,
              Polygon({{100, 26},
                       {56, 30},
                       {22, 54},
                       {6, 94},
                       {10, 138},
                       {26, 180},
                       {32, 144},
                       {38, 110},
                       {58, 82},
                       {100, 72}}),
              CrimsonArmour, 6);
    PlatePair(canvas, Polygon({{10, 138}, {26, 188}, {32, 144}, {34, 128}, {14, 126}}), Bronze, 3);
    // Bronze trim along each claw's shoulder.
    PlatePair(canvas, Polygon({{62, 42}, {28, 68}, {26, 80}, {62, 54}}), Bronze, 2);
    // Reaches from x = 62 to 138, over the join of the two claws.
    Plate(canvas, Ellipse(Middle, 94, 38, 62), CrimsonArmour, 5);
    Plate(canvas, Ellipse(92, 66, 10, 16), CrimsonArmour, 3);
    Plate(canvas, Polygon({{86, 150}, {114, 150}, {100, 196}}), Bronze, 3);
    // Shrinking radii of 26, 21 and 18 about one centre leave a ring of each layer visible around
    // the next.
    Orb(canvas, Middle, 108, 26, Bronze);
    Plate(canvas, Circle(Middle, 108, 21), Gunmetal, 2);
    Orb(canvas, Middle, 108, 18, EnemyEye);
    FillSolid(canvas, Ellipse(Middle, 110, 3, 13), {16, 52, 30});
    Glow(canvas, Middle, 108, 34, {60, 255, 90}, 30);
    // Mirrored by hand: 70 on the left pairs with 130 on the right.
    for (int32_t y : {60, 84, 132}) {
        Rivet(canvas, 70, y, Bronze);
        Rivet(canvas, Size - 70, y, Bronze);
    }
    return canvas;
}
