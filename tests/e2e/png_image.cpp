/*
 * Moves pictures between PNG files and RgbImage through libpng's simplified API, which does the
 * conversion to and from packed 8-bit RGB. Both directions print libpng's own message on failure
 * and return false.
 */
#include "png_image.h"

#include <png.h>

#include <cstdio>

bool ReadPng(const std::string &path, RgbImage &image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
        return false;
    }
    // Must come between the two read calls: the first fills in the file's own format, the second
    // converts to this one, and PNG_IMAGE_SIZE depends on it.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int32_t>(png.width);
    image.height = static_cast<int32_t>(png.height);
    image.bytes.assign(PNG_IMAGE_SIZE(png), 0);
    if (png_image_finish_read(&png, nullptr, image.bytes.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}

bool WritePng(const std::string &path, const RgbImage &image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&png, path.c_str(), 0, image.bytes.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), png.message);
        return false;
    }
    return true;
}
