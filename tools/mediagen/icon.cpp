/*
 * Draws the badge once at 256 pixels, with colour and alpha held apart, and derives the other
 * sizes from it: multiples repeat pixels, the rest average them. Alpha is appended row by row, the
 * order that the y * width + x lookups rely on.
 */
#include "icon.h"

#include "colour.h"
#include "pictures.h"
#include "shapes.h"

namespace {

constexpr int32_t MasterSize = 256;
constexpr int32_t Centre = MasterSize / 2;
constexpr int32_t BadgeRadius = 126;

IconPicture Master() {
    IconPicture icon{MasterSize, MakeCanvas(MasterSize, MasterSize), {}};
    // Night blue, lighter toward the top, with a green rim like the play
    // field's panels.
    const Ramp sky = {{8, 12, 40}, {24, 36, 96}};
    // y = 0 gives 256, the lighter stop; y = 128 gives the halfway colour.
    Fill(icon.colour, Circle(Centre, Centre, BadgeRadius),
         [&](int32_t, int32_t y) { return RampAt(sky, 256 - y * 256 / MasterSize); });
    FillSolid(
        icon.colour,
        Subtract(Circle(Centre, Centre, BadgeRadius), Circle(Centre, Centre, BadgeRadius - 6)),
        {40, 200, 80});
    const Canvas fighter = PlayerFigure();
    Stamp(icon.colour, fighter, Centre - fighter.width / 2, Centre - fighter.height / 2 + 6);
    // Alpha comes from the circle alone, so any part of the fighter outside the badge stays
    // invisible.
    const Mask badge = Rasterize(Circle(Centre, Centre, BadgeRadius), MasterSize, MasterSize);
    for (uint8_t cover : badge.cover) {
        icon.alpha.push_back(static_cast<uint8_t>(cover * 255 / MaskFull));
    }
    return icon;
}

} // namespace

IconPicture Icon(int32_t size) {
    const IconPicture master = Master();
    if (size == MasterSize) {
        return master;
    }
    // At 512 the factor is 2, and pixel (5, 3) reads master pixel (2, 1).
    if (size % MasterSize == 0) {
        const int32_t factor = size / MasterSize;
        IconPicture icon{size, MakeCanvas(size, size), {}};
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                icon.colour.At(x, y) = master.colour.At(x / factor, y / factor);
                icon.alpha.push_back(
                    master.alpha[static_cast<size_t>(y / factor * MasterSize + x / factor)]);
            }
        }
        return icon;
    }
    // Each pixel is the alpha-weighted mean of the master pixels it covers.
    IconPicture icon{size, MakeCanvas(size, size), {}};
    // Needs a size below 256, so that each block holds at least one master pixel and count is not
    // zero. Neighbouring blocks share their bounds, leaving no gap or overlap: at 192, x = 1
    // covers column 1 and x = 2 covers columns 2 and 3.
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            int64_t red = 0, green = 0, blue = 0, weight = 0, count = 0;
            for (int32_t my = y * MasterSize / size; my < (y + 1) * MasterSize / size; ++my) {
                for (int32_t mx = x * MasterSize / size; mx < (x + 1) * MasterSize / size; ++mx) {
                    const Rgb pixel = master.colour.At(mx, my);
                    const int64_t a = master.alpha[static_cast<size_t>(my * MasterSize + mx)];
                    red += pixel.r * a;
                    green += pixel.g * a;
                    blue += pixel.b * a;
                    weight += a;
                    ++count;
                }
            }
            if (weight > 0) {
                icon.colour.At(x, y) = {static_cast<uint8_t>(red / weight),
                                        static_cast<uint8_t>(green / weight),
                                        static_cast<uint8_t>(blue / weight)};
            }
            // Divided by count, not weight, so transparent pixels thin the edge without tinting
            // it: alphas 255, 255, 0, 0 give 127, with the colour of the opaque two.
            icon.alpha.push_back(static_cast<uint8_t>(weight / count));
        }
    }
    return icon;
}
