/*
 * Draws the parts of the large pictures straight onto a canvas, so the order of calls decides what
 * lies on top. Plates go from shape to mask to relief, then take a ramp colour per pixel; spheres
 * work out their light by themselves. Glow differs from the rest: it adds light to what is there,
 * so it has to come after the parts it brightens.
 */
#include "parts.h"

#include "shading.h"

void Plate(Canvas &canvas, const Shape &shape, const Ramp &ramp, int32_t bevel) {
    Mask mask = Rasterize(shape, canvas.width, canvas.height);
    Relief relief = MakeRelief(mask, bevel);
    int32_t span = shape.bottom - shape.top;
    PaintMask(canvas, mask, [&](int32_t x, int32_t y) {
        // One straight step inside the edge measures 3, so this catches the outermost pixels, and
        // those less than half covered, which measure 0.
        if (relief.DistanceAt(x, y) <= 3) {
            return ramp.front();
        }
        // Top of the plate lighter than its bottom.
        int32_t slope = span > 0 ? 48 - (y - shape.top) * 96 / span : 0;
        // A little mottling, as of worn paint.
        int32_t wear = (Cloud(x, y, 5, 7) - 128) / 10;
        return Lit(ramp, relief.LightAt(x, y) * 3 / 2 + slope + wear);
    });
}

void PlatePair(Canvas &canvas, const Shape &left, const Ramp &ramp, int32_t bevel) {
    Plate(canvas, left, ramp, bevel);
    // The mirrored shape gets its own relief, so its light still comes from the top left; flipping
    // finished pixels would flip the light too.
    Plate(canvas, MirrorX(left, canvas.width / 2), ramp, bevel);
}

void Orb(Canvas &canvas, int32_t cx, int32_t cy, int32_t radius, const Ramp &ramp) {
    // Light direction (-0.45, -0.55, 0.70), scaled by 256.
    const int32_t lx = -115, ly = -141, lz = 179;
    Fill(canvas, Circle(cx, cy, radius), [=](int32_t x, int32_t y) {
        // Pixel centres in half pixels, so the sphere is centred on the grid line.
        int32_t dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy, r = 2 * radius;
        // The sphere's depth follows from dx² + dy² + dz² = r². Edge pixels whose centre lies
        // outside the circle get depth 0.
        int64_t rest = int64_t{r} * r - int64_t{dx} * dx - int64_t{dy} * dy;
        int32_t dz = rest > 0 ? static_cast<int32_t>(SquareRoot(static_cast<uint64_t>(rest))) : 0;
        int32_t diffuse = (dx * lx + dy * ly + dz * lz) / r; // -256..256
        Rgb lit = RampAt(ramp, 96 + diffuse / 3);
        // The highlight starts above 224 and grows with the square: diffuse 240 gives shine 128,
        // hence 64 of 256 parts white.
        int32_t shine = diffuse > 224 ? (diffuse - 224) * 8 : 0;
        return Mix(lit, {255, 255, 255}, shine * shine / 256);
    });
}

void Stroke(Canvas &canvas, Point a, Point b, int32_t widthSixteenths, Rgb colour) {
    FillSolid(canvas, Capsule(a, b, widthSixteenths / 2), colour);
}

void Rivet(Canvas &canvas, int32_t x, int32_t y, const Ramp &ramp) {
    // A line between equal points is a disc: 48 sixteenths make it 3 pixels wide, the lit top 1.5.
    Stroke(canvas, {x, y}, {x, y}, 48, ramp.front());
    Stroke(canvas, {x, y}, {x, y}, 24, ramp.back());
}

void Glow(Canvas &canvas, int32_t cx, int32_t cy, int32_t radius, Rgb colour, int32_t strength) {
    for (int32_t y = cy - radius; y <= cy + radius; ++y) {
        for (int32_t x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) {
                continue;
            }
            Rgb &pixel = canvas.At(x, y);
            int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // The distance test also skips the sole pixel of radius 0, which would otherwise
            // divide by zero below.
            if (pixel == Transparent || d2 >= radius * radius) {
                continue;
            }
            int32_t falloff = 256 - d2 * 256 / (radius * radius);
            // The falloff counts twice for a soft edge: at radius 10, d2 50 and strength 256 it is
            // 128, so amount is 64.
            int32_t amount = strength * falloff / 256 * falloff / 256;
            pixel = {static_cast<uint8_t>(Clamp(pixel.r + colour.r * amount / 256, 0, 255)),
                     static_cast<uint8_t>(Clamp(pixel.g + colour.g * amount / 256, 0, 255)),
                     static_cast<uint8_t>(Clamp(pixel.b + colour.b * amount / 256, 0, 255))};
        }
    }
}
