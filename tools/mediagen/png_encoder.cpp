/*
 * Writes a canvas as an 8-bit PNG, with or without alpha, row by row from the top. Without alpha
 * the canvas memory goes to libpng as it is; with alpha each row is first interleaved in a buffer.
 * Failures come back as false.
 */
#include "png_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>

bool WritePng(const char *path, const Canvas &canvas, const std::vector<uint8_t> &alpha) {
    std::FILE *file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(writer);
    // libpng reports errors by jumping back here with a nonzero value, so this must precede the
    // calls that write.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(writer, file);
    png_set_compression_level(writer, 9);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(canvas.width),
                 static_cast<png_uint_32>(canvas.height), 8,
                 alpha.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    std::vector<uint8_t> row;
    for (int32_t y = 0; y < canvas.height; ++y) {
        const size_t first = static_cast<size_t>(y * canvas.width);
        if (alpha.empty()) {
            // Relies on Rgb being exactly three bytes in the order red, green, blue.
            png_write_row(writer, reinterpret_cast<png_const_bytep>(&canvas.pixels[first]));
            continue;
        }
        row.clear();
        for (size_t i = first; i < first + static_cast<size_t>(canvas.width); ++i) {
            row.insert(row.end(),
                       {canvas.pixels[i].r, canvas.pixels[i].g, canvas.pixels[i].b, alpha[i]});
        }
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    // Buffered data may reach the disk only at closing, so a full disk can first show up here.
    return std::fclose(file) == 0;
}
