// A 640 x 480 picture of the back buffer's kind written as an 8-bit RGB PNG.
#include "core/kit_core.h"
#include "kit.h"

#include <cstdint>
#include <png.h>
#include <vector>

namespace {

// libpng reports errors by longjmp; this helper holds no C++ objects that need
// unwinding across it.
bool WriteRows(std::FILE *file, png_bytep *rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A null info skips setjmp, while a later libpng error returns here with a nonzero value, so
    // both failures share one clean-up. Neither pointer changes between setjmp and such a jump, so
    // both are still valid to destroy.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool kit::WritePicturePng(std::FILE *file, const uint32_t *pixels) {
    constexpr size_t RowBytes = ScreenWidth * 3;
    std::vector<png_byte> rgb(RowBytes * ScreenHeight);
    // Each entry points into rgb, which must not be resized from here on. Both vectors belong to
    // this function, outside the jump in WriteRows, so they are freed on failure too.
    std::vector<png_bytep> rows(ScreenHeight);
    for (int32_t y = 0; y < ScreenHeight; ++y) {
        png_bytep row = rgb.data() + RowBytes * static_cast<size_t>(y);
        rows[static_cast<size_t>(y)] = row;
        for (int32_t x = 0; x < ScreenWidth; ++x) {
            const uint32_t pixel = pixels[y * ScreenWidth + x];
            // The casts keep the low byte: 0x00123456 becomes 0x12, 0x34, 0x56.
            row[3 * x] = static_cast<png_byte>(pixel >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixel);
        }
    }
    // Flushing brings out write errors that buffering would hide until the caller closes the file.
    return WriteRows(file, rows.data()) && std::fflush(file) == 0 && std::ferror(file) == 0;
}
