// Shapes in pixel coordinates, rasterised with 4 x 4 samples a pixel so that
// edges are smooth. Coordinates are whole pixels: (0, 0) is the top-left
// corner of the top-left pixel.
#pragma once

#include "painting.h"

#include <cstdint>
#include <functional>
#include <vector>

struct Point {
    int32_t x, y;
};

// Samples sit at 1/16 pixel units: a shape answers whether a sample is inside.
constexpr int32_t SubPixel = 16;
struct Shape {
    int32_t left, top, right, bottom; // pixel bounds, right and bottom exclusive
    std::function<bool(int64_t sx, int64_t sy)> contains;
};

Shape Polygon(std::vector<Point> points);
Shape Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry);
Shape Circle(int32_t cx, int32_t cy, int32_t r);
// A thick line with round ends; its radius is in sixteenths of a pixel so
// that hairlines can be drawn.
Shape Capsule(Point a, Point b, int32_t radiusSixteenths);
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// The same shape mirrored about the vertical line x = axis (in pixels).
Shape MirrorX(Shape shape, int32_t axis);

Mask Rasterize(const Shape &shape, int32_t width, int32_t height);

// Rasterises and paints in one go.
void Fill(Canvas &canvas, const Shape &shape, const Paint &paint);
void FillSolid(Canvas &canvas, const Shape &shape, Rgb colour);
