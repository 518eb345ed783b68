/*
 * Compresses a canvas into a JPEG in memory, handing libjpeg one RGB row at a time. The defaults
 * must come before the other settings, which they would overwrite.
 */
#include "jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

std::vector<uint8_t> EncodeJpeg(const Canvas &canvas, int32_t quality) {
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    // Set before the compressor is created, since creation can already report errors. The standard
    // handler exits the process on a fatal error, so callers get no failure result.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(canvas.width);
    compressor.image_height = static_cast<JDIMENSION>(canvas.height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    compressor.dct_method = JDCT_ISLOW;
    compressor.optimize_coding = TRUE;
    // The defaults would store chroma at half resolution both ways.
    for (int i = 0; i < compressor.num_components; ++i) {
        compressor.comp_info[i].h_samp_factor = 1;
        compressor.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(canvas.width * 3));
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (compressor.next_scanline < compressor.image_height) {
        int32_t y = static_cast<int32_t>(compressor.next_scanline);
        for (int32_t x = 0; x < canvas.width; ++x) {
            Rgb pixel = canvas.At(x, y);
            row[static_cast<size_t>(x * 3)] = pixel.r;
            row[static_cast<size_t>(x * 3 + 1)] = pixel.g;
            row[static_cast<size_t>(x * 3 + 2)] = pixel.b;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compressor, rows, 1);
    }
    jpeg_finish_compress(&compressor);
    // buffer and size are final only after finishing; libjpeg leaves freeing the buffer to the
    // caller.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return out;
}
