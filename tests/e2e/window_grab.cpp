// e2e_grab WINDOW OUT.png: saves what the X window shows, its client area
// only, as an RGB PNG. Fast enough to time the game by its pictures.
#include "png_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Set by NoteXError and never cleared, so one failed request fails the whole grab.
bool xFailed = false;

// Xlib's default handler ends the process; this one returns, so main can name the window and
// choose the exit status.
int NoteXError(Display *, XErrorEvent *) {
    xFailed = true;
    return 0;
}

// How far a colour mask's lowest bit lies from bit 0, and its width.
void MaskShape(unsigned long mask, int &shift, int &bits) {
    shift = 0;
    bits = 0;
    // For mask 0xff00 this loop shifts 8 times and the next counts 8 bits. The zero test keeps an
    // empty mask from looping for ever.
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    while ((mask & 1) != 0) {
        mask >>= 1;
        ++bits;
    }
}

uint8_t Channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    int bits = 0;
    MaskShape(mask, shift, bits);
    // An empty mask would make the divisor below zero.
    if (bits == 0) {
        return 0;
    }
    const unsigned long value = (pixel & mask) >> shift;
    // Stretches any mask width to 0..255: with 5 bits, 31 gives 255 and 16 gives 131.
    return static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: e2e_grab WINDOW OUT.png\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "e2e_grab: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(NoteXError);
    // Base 0 takes the window id in decimal or as 0x hexadecimal.
    const Window window = std::strtoul(argv[1], nullptr, 0);
    XWindowAttributes attributes;
    XImage *shot = nullptr;
    // Both requests wait for the server's reply, so an error for a bad window has reached
    // NoteXError before xFailed is read.
    if (XGetWindowAttributes(display, window, &attributes) != 0 && !xFailed) {
        shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                         static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    if (shot == nullptr || xFailed) {
        std::fprintf(stderr, "e2e_grab: cannot read window %s\n", argv[1]);
        return 1;
    }
    RgbImage image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.bytes.reserve(static_cast<size_t>(image.width) * image.height * 3);
    // Rows go top to bottom, red, green, blue, the order RgbImage::At and WritePng expect.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.bytes.push_back(Channel(pixel, shot->red_mask));
            image.bytes.push_back(Channel(pixel, shot->green_mask));
            image.bytes.push_back(Channel(pixel, shot->blue_mask));
        }
    }
    XDestroyImage(shot);
    XCloseDisplay(display);
    return WritePng(argv[2], image) ? 0 : 1;
}
