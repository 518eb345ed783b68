/*
 * Moves colours onto canvases in three ways: palette lookup, blending through a coverage mask, and
 * copying with one colour left out. The first yields a new canvas; the other two change the
 * caller's canvas in place, so later calls paint over earlier ones.
 */
#include "painting.h"

#include "colour.h"

Canvas ToCanvas(const IndexedPicture &picture) {
    Canvas canvas = MakeCanvas(picture.width, picture.height);
    for (size_t i = 0; i < picture.indices.size(); ++i) {
        canvas.pixels[i] = picture.palette[picture.indices[i]];
    }
    return canvas;
}

void PaintMask(Canvas &canvas, const Mask &mask, const Paint &paint) {
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            int32_t cover = mask.At(x, y);
            if (cover == 0) {
                continue;
            }
            Rgb &pixel = canvas.At(x, y);
            // Cover becomes a weight out of 256: 4 of 16 samples give 64.
            pixel = Mix(pixel, paint(x, y), cover * 256 / MaskFull);
        }
    }
}

void Stamp(Canvas &canvas, const Canvas &picture, int32_t left, int32_t top) {
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            Rgb pixel = picture.At(x, y);
            int32_t cx = left + x;
            int32_t cy = top + y;
            // Transparency is judged by colour, so a picture can't stamp that exact black.
            if (pixel == Transparent || cx < 0 || cy < 0 || cx >= canvas.width ||
                cy >= canvas.height) {
                continue;
            }
            canvas.At(cx, cy) = pixel;
        }
    }
}
