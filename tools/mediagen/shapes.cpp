/*
 * Describes shapes as a bounding box in pixels plus a test for points in finer sub-pixel units.
 * Combining or mirroring shapes wraps their tests in a new one, and nothing is drawn until
 * Rasterize samples the result into a mask. Fill then hands that mask to PaintMask. The tests hold
 * copies of what they need, so a shape outlives the arguments it was made from.
 */
#include "shapes.h"

#include <algorithm>

// Needs at least one point, as the first one starts the bounding box.
Shape Polygon(std::vector<Point> points) {
    Shape shape{points[0].x, points[0].y, points[0].x, points[0].y, nullptr};
    for (Point &p : points) {
        shape.left = std::min(shape.left, p.x);
        shape.top = std::min(shape.top, p.y);
        shape.right = std::max(shape.right, p.x + 1);
        shape.bottom = std::max(shape.bottom, p.y + 1);
        // Scale only after the box has taken the point in whole pixels; the test below copies the
        // scaled points.
        p = {p.x * SubPixel, p.y * SubPixel};
    }
    // Even-odd crossing test along a horizontal ray.
    shape.contains = [points](int64_t sx, int64_t sy) {
        bool inside = false;
        size_t count = points.size();
        // j trails i by one, starting at the last point, so the outline closes itself.
        for (size_t i = 0, j = count - 1; i < count; j = i++) {
            int64_t xi = points[i].x, yi = points[i].y;
            int64_t xj = points[j].x, yj = points[j].y;
            // Edges wholly on one side of the ray can't cross it. This also drops horizontal
            // edges, so yj - yi is not zero below.
            if ((yi > sy) == (yj > sy)) {
                continue;
            }
            // Crossing x = xi + (sy - yi) * (xj - xi) / (yj - yi); compare without dividing.
            int64_t lhs = (sx - xi) * (yj - yi);
            int64_t rhs = (sy - yi) * (xj - xi);
            // Multiplying by a negative yj - yi turns the comparison round, hence the two cases.
            if (yj > yi ? lhs < rhs : lhs > rhs) {
                inside = !inside;
            }
        }
        return inside;
    };
    return shape;
}

Shape Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    Shape shape{cx - rx, cy - ry, cx + rx + 1, cy + ry + 1, nullptr};
    int64_t scx = cx * SubPixel, scy = cy * SubPixel;
    int64_t srx = rx * SubPixel, sry = ry * SubPixel;
    shape.contains = [=](int64_t sx, int64_t sy) {
        int64_t dx = sx - scx, dy = sy - scy;
        // The ellipse equation multiplied out to avoid division. It needs 64 bits: a radius of 100
        // pixels is 1600 units, and its fourth power is about 6.5 million million.
        return dx * dx * sry * sry + dy * dy * srx * srx <= srx * srx * sry * sry;
    };
    return shape;
}

Shape Circle(int32_t cx, int32_t cy, int32_t r) {
    return Ellipse(cx, cy, r, r);
}

Shape Capsule(Point a, Point b, int32_t radiusSixteenths) {
    // Rounds up to whole pixels for the box: radius 24 gives 2.
    int32_t reach = radiusSixteenths / SubPixel + 1;
    Shape shape{std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                std::max(a.x, b.x) + reach + 1, std::max(a.y, b.y) + reach + 1, nullptr};
    int64_t ax = a.x * SubPixel, ay = a.y * SubPixel;
    int64_t dx = (b.x - a.x) * SubPixel, dy = (b.y - a.y) * SubPixel;
    int64_t r = radiusSixteenths;
    shape.contains = [=](int64_t sx, int64_t sy) {
        int64_t px = sx - ax, py = sy - ay;
        int64_t length2 = dx * dx + dy * dy;
        int64_t along = px * dx + py * dy;
        // along tells which part of the line is nearest: the start, the end or a point between.
        // Equal end points give 0 and end here, as a disc.
        if (along <= 0) {
            return px * px + py * py <= r * r;
        }
        if (along >= length2) {
            return (px - dx) * (px - dx) + (py - dy) * (py - dy) <= r * r;
        }
        int64_t cross = px * dy - py * dx;
        // cross divided by the length is the distance to the line; squaring both sides avoids the
        // root.
        return cross * cross <= r * r * length2;
    };
    return shape;
}

Shape Union(Shape a, Shape b) {
    Shape shape{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom), nullptr};
    shape.contains = [a, b](int64_t sx, int64_t sy) {
        return a.contains(sx, sy) || b.contains(sx, sy);
    };
    return shape;
}

Shape Intersect(Shape a, Shape b) {
    // Shapes that don't overlap may give a box with left beyond right; nothing is covered then.
    Shape shape{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom), nullptr};
    shape.contains = [a, b](int64_t sx, int64_t sy) {
        return a.contains(sx, sy) && b.contains(sx, sy);
    };
    return shape;
}

Shape Subtract(Shape a, Shape b) {
    // Cutting away can't enlarge a, so its box still fits.
    Shape shape = a;
    shape.contains = [a, b](int64_t sx, int64_t sy) {
        return a.contains(sx, sy) && !b.contains(sx, sy);
    };
    return shape;
}

Shape MirrorX(Shape shape, int32_t axis) {
    // The sides swap roles: with axis 100, a box from 9 to 14 becomes 186 to 191.
    Shape mirrored{2 * axis - shape.right, shape.top, 2 * axis - shape.left, shape.bottom, nullptr};
    int64_t twice = 2 * static_cast<int64_t>(axis) * SubPixel;
    mirrored.contains = [shape, twice](int64_t sx, int64_t sy) {
        // Reflects the sample point back instead of moving the shape, so this works for whatever
        // test the shape has.
        return shape.contains(twice - sx, sy);
    };
    return mirrored;
}

Mask Rasterize(const Shape &shape, int32_t width, int32_t height) {
    Mask mask;
    mask.width = width;
    mask.height = height;
    mask.cover.assign(static_cast<size_t>(width * height), 0);
    // A pixel of margin around the box, clipped to the picture so that indexing stays in range.
    int32_t top = std::max(0, shape.top - 1), bottom = std::min(height, shape.bottom + 1);
    int32_t left = std::max(0, shape.left - 1), right = std::min(width, shape.right + 1);
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            int32_t cover = 0;
            for (int32_t j = 0; j < 4; ++j) {
                for (int32_t i = 0; i < 4; ++i) {
                    // Sixteen samples, at 2, 6, 10 and 14 sixteenths in both directions, count one
                    // apiece, so full cover equals MaskFull. The spacing is symmetric, so mirrored
                    // shapes get mirrored cover.
                    cover += shape.contains(x * SubPixel + 2 + 4 * i, y * SubPixel + 2 + 4 * j);
                }
            }
            mask.cover[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(cover);
        }
    }
    return mask;
}

void Fill(Canvas &canvas, const Shape &shape, const Paint &paint) {
    // The mask takes the canvas's size, so their coordinates agree.
    PaintMask(canvas, Rasterize(shape, canvas.width, canvas.height), paint);
}

void FillSolid(Canvas &canvas, const Shape &shape, Rgb colour) {
    Fill(canvas, shape, [colour](int32_t, int32_t) { return colour; });
}
