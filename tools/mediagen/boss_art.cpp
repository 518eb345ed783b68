// The boss: a crimson fortress with a great green eye, gun arms at either side
// and engines at its back (it faces down, toward the player). Broken, the same
// hull is scorched, cracked open and burning, its eye dead and an arm torn off.
#include "materials.h"
#include "parts.h"
#include "pictures.h"
#include "shading.h"

#include <vector>

namespace {

constexpr int32_t Size = 200;
constexpr int32_t Middle = Size / 2;

// A plate and its mirror image about the middle line.
// Bronze talons below the hull, as on the smaller claw craft.
void Talons(Canvas &canvas) {
    PlatePair(
        canvas,
        Polygon({{66, 146}, {50, 156}, {40, 174}, {42, 196}, {50, 182}, {58, 170}, {74, 160}}),
        Bronze, 3);
}

// Crimson horns swept back beside the engines.
void Horns(Canvas &canvas) {
    PlatePair(canvas, Polygon({{56, 34}, {30, 4}, {44, 8}, {70, 30}}), CrimsonArmour, 2);
}

void Engines(Canvas &canvas) {
    Plate(canvas, Polygon({{60, 6}, {140, 6}, {148, 32}, {52, 32}}), Gunmetal, 3);
    for (int32_t x : {74, 100, 126}) {
        // Exhaust flame pushing the fortress down the screen.
        Fill(canvas, Polygon({{x - 7, 8}, {x - 3, 0}, {x + 3, 0}, {x + 7, 8}}),
             [](int32_t, int32_t y) {
                 return Mix(Rgb{255, 236, 150}, Rgb{230, 90, 40}, (8 - y) * 32);
             });
        Plate(canvas, Ellipse(x, 14, 9, 7), Gunmetal, 2);
        FillSolid(canvas, Ellipse(x, 13, 5, 4), {255, 170, 70});
        FillSolid(canvas, Ellipse(x, 12, 3, 2), {255, 240, 190});
    }
}

void GunArm(Canvas &canvas, bool left) {
    auto place = [left](Shape shape) { return left ? shape : MirrorX(shape, Middle); };
    Plate(canvas, place(Polygon({{64, 48}, {20, 56}, {6, 76}, {8, 118}, {24, 132}, {64, 124}})),
          Gunmetal, 4);
    // Barrels first, so the housing overlaps their roots.
    for (int32_t x : {12, 30}) {
        Plate(canvas, place(Polygon({{x - 5, 110}, {x + 5, 110}, {x + 5, 164}, {x - 5, 164}})),
              Gunmetal, 2);
        Plate(canvas, place(Polygon({{x - 7, 158}, {x + 7, 158}, {x + 7, 172}, {x - 7, 172}})),
              Bronze, 2);
        FillSolid(canvas, place(Ellipse(x, 171, 3, 2)), {255, 120, 60});
    }
    Plate(canvas, place(Polygon({{4, 96}, {38, 96}, {40, 136}, {2, 136}})), CrimsonArmour, 3);
    for (int32_t y : {104, 112, 120, 128}) {
        Stroke(canvas, {left ? 9 : Size - 9, y}, {left ? 33 : Size - 33, y}, 20,
               CrimsonArmour.front());
    }
    Rivet(canvas, left ? 16 : Size - 16, 70, Gunmetal);
    Rivet(canvas, left ? 16 : Size - 16, 86, Gunmetal);
    FillSolid(canvas, place(Circle(44, 66, 3)), {255, 90, 70});
    Glow(canvas, left ? 44 : Size - 44, 66, 8, {255, 80, 40}, 200);
}

void Hull(Canvas &canvas) {
    Plate(canvas,
          Polygon({{100, 18},
                   {148, 28},
                   {170, 58},
                   {168, 118},
                   {142, 162},
                   {100, 190},
                   {58, 162},
                   {32, 118},
                   {30, 58},
                   {52, 28}}),
          CrimsonArmour, 6);
    Plate(canvas,
          Polygon({{100, 40},
                   {136, 48},
                   {150, 74},
                   {146, 118},
                   {124, 148},
                   {100, 160},
                   {76, 148},
                   {54, 118},
                   {50, 74},
                   {64, 48}}),
          Gunmetal, 3);
    // Seams from the inner plate's corners out to the hull's rim.
    const Point seams[][2] = {
        {{64, 48}, {52, 30}}, {{50, 74}, {32, 62}}, {{54, 118}, {36, 122}}, {{76, 148}, {62, 162}}};
    for (const auto &seam : seams) {
        Stroke(canvas, seam[0], seam[1], 20, CrimsonArmour.front());
        Stroke(canvas, {Size - seam[0].x, seam[0].y}, {Size - seam[1].x, seam[1].y}, 20,
               CrimsonArmour.front());
    }
    for (int32_t i = 0; i < 5; ++i) {
        Rivet(canvas, 44 + i * 3, 44 - i * 3, Bronze);
        Rivet(canvas, Size - 44 - i * 3, 44 - i * 3, Bronze);
        Rivet(canvas, 40, 80 + i * 8, Bronze);
        Rivet(canvas, Size - 40, 80 + i * 8, Bronze);
    }
    // Cooling vents over the eye.
    for (int32_t y : {56, 62, 68}) {
        Stroke(canvas, {84, y}, {116, y}, 36, Gunmetal.front());
        Stroke(canvas, {85, y + 1}, {115, y + 1}, 12, Gunmetal[2]);
    }
}

void Turrets(Canvas &canvas) {
    for (int32_t x : {66, Size - 66}) {
        Plate(canvas, Polygon({{x - 3, 70}, {x + 3, 70}, {x + 3, 96}, {x - 3, 96}}), Gunmetal, 1);
        Orb(canvas, x, 66, 11, Bronze);
    }
}

void Prow(Canvas &canvas) {
    Plate(canvas, Polygon({{82, 156}, {118, 156}, {110, 184}, {100, 196}, {90, 184}}), Bronze, 3);
    Plate(canvas, Polygon({{95, 170}, {105, 170}, {104, 194}, {96, 194}}), Gunmetal, 1);
    FillSolid(canvas, Ellipse(100, 192, 3, 2), {255, 110, 60});
}

void Eye(Canvas &canvas, bool alive) {
    Orb(canvas, Middle, 104, 31, Bronze);
    Plate(canvas, Circle(Middle, 104, 25), Gunmetal, 2);
    if (alive) {
        Orb(canvas, Middle, 104, 21, EnemyEye);
        // A slit pupil that watches the player.
        FillSolid(canvas, Ellipse(Middle, 106, 4, 15), {16, 52, 30});
        FillSolid(canvas, Ellipse(Middle, 106, 2, 12), {30, 90, 44});
        Glow(canvas, Middle, 104, 40, {60, 255, 90}, 36);
    } else {
        const Ramp dead = {{40, 34, 38},    {66, 58, 60},    {96, 86, 84},
                           {130, 118, 112}, {170, 160, 150}, {220, 214, 204}};
        Orb(canvas, Middle, 104, 21, dead);
    }
}

Canvas DrawHull(bool alive) {
    Canvas canvas = MakeCanvas(Size, Size);
    Horns(canvas);
    Engines(canvas);
    GunArm(canvas, true);
    GunArm(canvas, false);
    Talons(canvas);
    Hull(canvas);
    Turrets(canvas);
    Prow(canvas);
    Eye(canvas, alive);
    return canvas;
}

// Soot over the armour in drifting patches.
void Scorch(Canvas &canvas) {
    for (int32_t y = 0; y < Size; ++y) {
        for (int32_t x = 0; x < Size; ++x) {
            Rgb &pixel = canvas.At(x, y);
            int32_t soot = Cloud(x, y, 16, 31) + Cloud(x, y, 5, 32) / 3 - 150;
            if (pixel == Transparent || soot <= 0) {
                continue;
            }
            pixel = Mix(pixel, {44, 32, 30}, Clamp(soot * 3, 0, 200));
        }
    }
}

// Paint that only darkens or lights what is already drawn, never the space around.
Paint OnHull(const Canvas &canvas, Rgb colour) {
    return [&canvas, colour](int32_t x, int32_t y) {
        return canvas.At(x, y) == Transparent ? Transparent : colour;
    };
}

// The right gun arm torn away along a jagged break, its edge charred.
void TearArm(Canvas &canvas) {
    const std::vector<Point> edge = {{172, 52},  {178, 66},  {164, 74},  {172, 88}, {158, 98},
                                     {166, 112}, {152, 124}, {160, 140}, {150, 150}};
    std::vector<Point> torn = {{200, 40}};
    torn.insert(torn.end(), edge.begin(), edge.end());
    torn.insert(torn.end(), {{156, 200}, {200, 200}});
    Shape rim = Capsule(edge[0], edge[1], 64);
    for (size_t i = 2; i < edge.size(); ++i) {
        rim = Union(rim, Capsule(edge[i - 1], edge[i], 64));
    }
    FillSolid(canvas, Polygon(torn), Transparent);
    Fill(canvas, Subtract(rim, Polygon(torn)), OnHull(canvas, {108, 62, 40}));
}

// A crack: a jagged dark line with molten light inside.
void Crack(Canvas &canvas, const std::vector<Point> &path) {
    for (size_t i = 1; i < path.size(); ++i) {
        Fill(canvas, Capsule(path[i - 1], path[i], 28), OnHull(canvas, {40, 18, 20}));
    }
    for (size_t i = 1; i < path.size(); ++i) {
        Fill(canvas, Capsule(path[i - 1], path[i], 9), OnHull(canvas, {255, 150, 60}));
    }
}

// Flames rising from (x, y) in three licks, layered red, orange and yellow.
void Flame(Canvas &canvas, int32_t x, int32_t y, int32_t size) {
    const Rgb layers[] = {{200, 40, 24}, {250, 120, 30}, {255, 200, 80}, {255, 250, 210}};
    for (int32_t layer = 0; layer < 4; ++layer) {
        int32_t r = size * (4 - layer) / 4;
        int32_t base = y - layer;
        Shape licks = Polygon({{x - r, base},
                               {x - r + r / 4, base - 2 * r},
                               {x - r / 3, base - r},
                               {x + r / 5, base - 3 * r},
                               {x + r / 2, base - r},
                               {x + r - r / 5, base - 2 * r + r / 3},
                               {x + r, base}});
        Shape tongue = Union(Circle(x, base, r), licks);
        Rgb colour = layers[layer];
        Fill(canvas, tongue, [colour](int32_t px, int32_t py) {
            return Mix(colour, {255, 255, 255}, (Cloud(px, py, 3, 5) - 128) / 4);
        });
    }
}

// Smoke that half hides what is behind it.
void Smoke(Canvas &canvas, int32_t x, int32_t y, int32_t r) {
    Fill(canvas, Circle(x, y, r), [&canvas](int32_t px, int32_t py) {
        return Mix(canvas.At(px, py), {96, 88, 90}, 110 + (Cloud(px, py, 4, 9) - 128) / 3);
    });
}

} // namespace

Canvas Boss() {
    return DrawHull(true);
}

Canvas BrokenBoss() {
    Canvas canvas = DrawHull(false);
    Scorch(canvas);
    TearArm(canvas);
    Crack(canvas, {{62, 36}, {74, 52}, {70, 66}, {84, 80}, {80, 96}, {92, 104}});
    Crack(canvas, {{108, 96}, {118, 110}, {114, 124}, {128, 134}, {126, 150}, {140, 158}});
    Crack(canvas, {{36, 96}, {48, 104}, {46, 118}, {58, 128}});
    Crack(canvas, {{100, 160}, {96, 172}, {102, 182}});
    for (const Point &puff : {Point{150, 66}, Point{140, 48}, Point{58, 100}, Point{112, 128}}) {
        Smoke(canvas, puff.x, puff.y, 12);
    }
    Flame(canvas, 160, 110, 9);
    Flame(canvas, 152, 146, 7);
    Flame(canvas, 70, 62, 8);
    Flame(canvas, 120, 138, 6);
    Flame(canvas, 46, 118, 5);
    return canvas;
}
