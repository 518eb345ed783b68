// The title's figure for the player's side: the fighter seen large, nose up,
// engines burning, in the same white, blue and red as its sprite.
#include "materials.h"
#include "parts.h"
#include "pictures.h"

namespace {

constexpr int32_t Size = 200;
constexpr int32_t Middle = Size / 2;

void StrokePair(Canvas &canvas, Point a, Point b, int32_t width, Rgb colour) {
    Stroke(canvas, a, b, width, colour);
    Stroke(canvas, {Size - a.x, a.y}, {Size - b.x, b.y}, width, colour);
}

void Exhaust(Canvas &canvas, int32_t x) {
    const Rgb layers[] = {{214, 70, 30}, {255, 150, 50}, {255, 236, 160}};
    for (int32_t layer = 0; layer < 3; ++layer) {
        int32_t half = 8 - layer * 2;
        FillSolid(canvas,
                  Union(Ellipse(x, 182, half, 4),
                        Polygon({{x - half, 182}, {x, 199 - layer * 4}, {x + half, 182}})),
                  layers[layer]);
    }
}

} // namespace

Canvas PlayerFigure() {
    Canvas canvas = MakeCanvas(Size, Size);
    for (int32_t x : {75, Size - 75}) {
        Exhaust(canvas, x);
    }
    // Wing-tip guns, their barrels reaching forward past the leading edge.
    PlatePair(canvas, Polygon({{9, 84}, {13, 84}, {13, 112}, {9, 112}}), Gunmetal, 1);
    PlatePair(canvas, Polygon({{4, 108}, {18, 108}, {18, 176}, {4, 176}}), Gunmetal, 3);
    PlatePair(canvas, Polygon({{88, 66}, {16, 136}, {14, 170}, {88, 164}}), WhiteHull, 5);
    // Red leading edge, and a blue chevron on each wing.
    PlatePair(canvas, Polygon({{86, 74}, {20, 138}, {20, 148}, {86, 86}}), RedTrim, 2);
    PlatePair(canvas, Polygon({{40, 150}, {56, 138}, {72, 150}, {72, 158}, {56, 146}, {40, 158}}),
              CyanGlass, 1);
    StrokePair(canvas, {30, 160}, {86, 156}, 16, WhiteHull.front());
    // Engine nacelles beside the fuselage.
    PlatePair(canvas, Polygon({{64, 118}, {86, 118}, {86, 180}, {64, 180}}), WhiteHull, 3);
    PlatePair(canvas, Polygon({{64, 176}, {86, 176}, {84, 184}, {66, 184}}), Gunmetal, 1);
    Plate(canvas,
          Polygon({{100, 4},
                   {112, 30},
                   {118, 70},
                   {118, 170},
                   {110, 178},
                   {90, 178},
                   {82, 170},
                   {82, 70},
                   {88, 30}}),
          WhiteHull, 6);
    // Blue spine down the fuselage.
    Plate(canvas, Polygon({{97, 92}, {103, 92}, {104, 166}, {96, 166}}), CyanGlass, 1);
    Plate(canvas, Ellipse(Middle, 56, 9, 22), CyanGlass, 3);
    Fill(canvas, Ellipse(96, 48, 3, 10), [](int32_t, int32_t) { return Rgb{230, 250, 255}; });
    StrokePair(canvas, {84, 84}, {84, 164}, 16, WhiteHull[1]);
    for (int32_t y : {100, 124, 148}) {
        Rivet(canvas, 88, y, WhiteHull);
        Rivet(canvas, Size - 88, y, WhiteHull);
    }
    return canvas;
}
