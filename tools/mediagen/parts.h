// Building blocks of the large pictures: bevelled plates, lit spheres,
// panel lines, rivets and glows, all lit from the top left.
#pragma once

#include "colour.h"
#include "shapes.h"

// A plate of the ramp's material: a one-pixel rim in the ramp's darkest
// colour, a bevel of the given width in pixels, and a top that is lighter
// toward its upper edge.
void Plate(Canvas &canvas, const Shape &shape, const Ramp &ramp, int32_t bevel);

// The plate and its mirror image across the picture's vertical middle: the
// large pictures are symmetric craft.
void PlatePair(Canvas &canvas, const Shape &left, const Ramp &ramp, int32_t bevel);

// A sphere: diffuse light along the ramp and a white highlight.
void Orb(Canvas &canvas, int32_t cx, int32_t cy, int32_t radius, const Ramp &ramp);

// A straight line whose width is in sixteenths of a pixel.
void Stroke(Canvas &canvas, Point a, Point b, int32_t widthSixteenths, Rgb colour);

// A round-headed rivet: a dark ring with a lit top.
void Rivet(Canvas &canvas, int32_t x, int32_t y, const Ramp &ramp);

// A soft light that brightens what is already drawn, strongest at the centre;
// it only adds to pixels that are not background, so it never spills onto it.
void Glow(Canvas &canvas, int32_t cx, int32_t cy, int32_t radius, Rgb colour, int32_t strength);
