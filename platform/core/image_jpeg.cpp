// JPEG through libjpeg. libjpeg ends the process on bad data unless its error
// handler jumps back here; damaged data, even what libjpeg would only warn
// about and patch over (a file cut short), fails the load.
#include "core/picture.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct JpegError {
    jpeg_error_mgr manager; // first: libjpeg sees only this part
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void EscapeOnError(j_common_ptr info) {
    auto *error = reinterpret_cast<JpegError *>(info->err);
    error->manager.format_message(info, error->message);
    std::longjmp(error->escape, 1);
}

// Level -1 is a warning about damaged data; higher levels are trace messages.
void EscapeOnWarning(j_common_ptr info, int level) {
    if (level < 0) {
        EscapeOnError(info);
    }
}

// Everything the two decoding steps touch lives here, reached through a
// pointer, so nothing is left stale by a jump back to setjmp.
struct JpegDecoding {
    jpeg_decompress_struct info;
    JpegError error;
};

bool ReadHeader(JpegDecoding &decoding, const std::vector<uint8_t> &file) {
    if (setjmp(decoding.error.escape) != 0) {
        return false;
    }
    jpeg_mem_src(&decoding.info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&decoding.info, TRUE);
    decoding.info.out_color_space = JCS_RGB;
    return true;
}

bool ReadPixels(JpegDecoding &decoding, uint32_t *pixels) {
    if (setjmp(decoding.error.escape) != 0) {
        return false;
    }
    jpeg_decompress_struct &info = decoding.info;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        return false;
    }
    JSAMPARRAY line = info.mem->alloc_sarray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        uint32_t *out = pixels + static_cast<size_t>(info.output_scanline) * info.output_width;
        jpeg_read_scanlines(&info, line, 1);
        const JSAMPLE *sample = line[0];
        for (JDIMENSION x = 0; x < info.output_width; ++x, sample += 3) {
            out[x] = uint32_t{sample[0]} << 16 | uint32_t{sample[1]} << 8 | sample[2];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool kit::DecodeJpeg(const std::vector<uint8_t> &file, Picture &picture, std::string &reason,
                     Decoding extent) {
    JpegDecoding decoding{};
    decoding.info.err = jpeg_std_error(&decoding.error.manager);
    decoding.error.manager.error_exit = EscapeOnError;
    decoding.error.manager.emit_message = EscapeOnWarning;
    jpeg_create_decompress(&decoding.info);
    bool decoded = ReadHeader(decoding, file);
    if (decoded &&
        !IsPictureSizeAcceptable(decoding.info.image_width, decoding.info.image_height)) {
        reason = "JPEG size " + std::to_string(decoding.info.image_width) + " x " +
                 std::to_string(decoding.info.image_height) + " out of range";
        jpeg_destroy_decompress(&decoding.info);
        return false;
    }
    if (decoded) {
        picture.width = static_cast<int32_t>(decoding.info.image_width);
        picture.height = static_cast<int32_t>(decoding.info.image_height);
    }
    if (decoded && extent == Decoding::Whole) {
        picture.pixels.resize(static_cast<size_t>(picture.width) *
                              static_cast<size_t>(picture.height));
        decoded = ReadPixels(decoding, picture.pixels.data());
    }
    if (!decoded) {
        reason = decoding.error.message[0] != '\0' ? decoding.error.message : "JPEG not RGB";
    }
    jpeg_destroy_decompress(&decoding.info);
    return decoded;
}
