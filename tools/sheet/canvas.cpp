/*
 * Makes a canvas whose pixels all start as Transparent, which is black.
 */
#include "canvas.h"

Canvas MakeCanvas(int32_t width, int32_t height) {
    Canvas canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.pixels.assign(static_cast<size_t>(width * height), Transparent);
    return canvas;
}
