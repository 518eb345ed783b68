// The title: ZEKU in slanted chrome letters, sky above the horizon line and
// sunset below, with a dark extruded side, glints, and a speed bar beneath.
#include "colour.h"
#include "parts.h"
#include "pictures.h"
#include "shading.h"

#include <vector>

namespace {

constexpr int32_t Width = 600;
constexpr int32_t Height = 240;
constexpr int32_t LetterTop = 28;
constexpr int32_t LetterHeight = 150;
constexpr int32_t Depth = 9;

// Letter outlines, 150 high and about 110 wide, from their top-left corner.
// clang-format off
const std::vector<std::vector<Point>> Letters = {
    // Z
    {{0, 0}, {110, 0}, {110, 34}, {46, 116}, {110, 116}, {110, 150}, {0, 150}, {0, 116},
     {64, 34}, {0, 34}},
    // E
    {{0, 0}, {106, 0}, {106, 33}, {36, 33}, {36, 59}, {94, 59}, {94, 91}, {36, 91}, {36, 117},
     {106, 117}, {106, 150}, {0, 150}},
    // K
    {{0, 0}, {36, 0}, {36, 56}, {76, 0}, {114, 0}, {58, 72}, {116, 150}, {76, 150}, {36, 94},
     {36, 150}, {0, 150}},
    // U
    {{0, 0}, {36, 0}, {36, 102}, {46, 114}, {66, 114}, {76, 102}, {76, 0}, {112, 0}, {112, 120},
     {88, 150}, {24, 150}, {0, 120}},
};
// clang-format on
// Far enough apart that no letter's shadow closes another's gaps.
const int32_t LetterLeft[] = {22, 156, 286, 426};

// A letter placed on the canvas, slanted forward, moved by (dx, dy).
Shape PlacedLetter(size_t letter, int32_t dx, int32_t dy) {
    std::vector<Point> points;
    for (Point p : Letters[letter]) {
        int32_t slant = (LetterHeight - p.y) / 5;
        points.push_back({LetterLeft[letter] + p.x + slant + dx, LetterTop + p.y + dy});
    }
    return Polygon(points);
}

// Chrome: sky fading down to the horizon line, then sunset glowing upward.
Rgb Chrome(int32_t y) {
    int32_t t = (y - LetterTop) * 256 / LetterHeight;
    if (t < 118) {
        return Mix({255, 255, 255}, {96, 150, 232}, t * 256 / 118);
    }
    if (t < 134) {
        return Mix({28, 40, 112}, {56, 48, 120}, (t - 118) * 16);
    }
    return Mix({255, 232, 140}, {226, 70, 40}, (t - 134) * 256 / 122);
}

void Extrusion(Canvas &canvas) {
    for (int32_t step = Depth; step >= 1; --step) {
        Rgb side = Mix({52, 18, 72}, {132, 44, 96}, (Depth - step) * 256 / Depth);
        for (size_t letter = 0; letter < Letters.size(); ++letter) {
            FillSolid(canvas, PlacedLetter(letter, step, step), side);
        }
    }
}

void Outline(Canvas &canvas) {
    const Point around[] = {{-3, 0}, {3, 0}, {0, -3}, {0, 3}, {-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    for (size_t letter = 0; letter < Letters.size(); ++letter) {
        for (Point offset : around) {
            FillSolid(canvas, PlacedLetter(letter, offset.x, offset.y), {24, 28, 72});
        }
    }
}

void ChromeFaces(Canvas &canvas) {
    for (size_t letter = 0; letter < Letters.size(); ++letter) {
        Mask mask = Rasterize(PlacedLetter(letter, 0, 0), Width, Height);
        Relief relief = MakeRelief(mask, 4);
        PaintMask(canvas, mask, [&relief](int32_t x, int32_t y) {
            int32_t light = relief.LightAt(x, y);
            Rgb face = Chrome(y);
            return light >= 0 ? Mix(face, {255, 255, 255}, light * 3 / 4)
                              : Mix(face, {20, 24, 70}, -light / 2);
        });
    }
}

// A four-pointed sparkle.
void Glint(Canvas &canvas, int32_t x, int32_t y, int32_t reach) {
    Fill(canvas,
         Polygon({{x - reach, y},
                  {x - 2, y - 2},
                  {x, y - reach},
                  {x + 2, y - 2},
                  {x + reach, y},
                  {x + 2, y + 2},
                  {x, y + reach},
                  {x - 2, y + 2}}),
         [](int32_t, int32_t) {
             return Rgb{255, 255, 255};
         });
}

// A tapered bar under the letters, cyan at the ends turning magenta in the middle.
void SpeedBar(Canvas &canvas) {
    int32_t y = LetterTop + LetterHeight + Depth + 18;
    Fill(canvas, Polygon({{60, y}, {300, y - 4}, {560, y}, {300, y + 5}}), [](int32_t x, int32_t) {
        int32_t fromMiddle = x > 300 ? x - 300 : 300 - x;
        return Mix({255, 90, 200}, {80, 220, 255}, fromMiddle * 256 / 240);
    });
    Fill(canvas, Polygon({{140, y + 12}, {300, y + 10}, {460, y + 12}, {300, y + 14}}),
         [](int32_t, int32_t) {
             return Rgb{120, 110, 200};
         });
}

} // namespace

Canvas TitleLettering() {
    Canvas canvas = MakeCanvas(Width, Height);
    Extrusion(canvas);
    Outline(canvas);
    ChromeFaces(canvas);
    SpeedBar(canvas);
    Glint(canvas, LetterLeft[0] + 34, LetterTop + 4, 14);
    Glint(canvas, LetterLeft[2] + 110, LetterTop + 2, 11);
    Glint(canvas, LetterLeft[3] + 12, LetterTop + 112, 9);
    return canvas;
}
