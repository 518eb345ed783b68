// Loaded pictures as the kit keeps them: converted once at load into back
// buffer pixels, with the runs of non-transparent pixels found in advance so
// that a colour-keyed draw is a handful of row copies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The largest width and height a picture may have (at most 16M pixels).
constexpr int64_t MaxPictureSide = 4096;

inline bool IsPictureSizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide;
}

// The colour key: a pixel whose red, green and blue are all below 8 is
// transparent. Exact black is the key; its near neighbours go with it because
// JPEG never keeps black exact.
inline bool IsKeyColour(uint32_t pixel) {
    return (pixel & 0xF8F8F8u) == 0;
}

struct OpaqueRun {
    int32_t start, length;
};

struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;      // row after row, 0x00RRGGBB
    std::vector<OpaqueRun> runs;       // row after row, left to right
    std::vector<uint32_t> rowFirstRun; // height + 1 entries: row r owns runs from [r] to [r + 1]
    // A picture loaded while no pixels are drawn keeps its file and its path
    // here, and is decoded when it is first looked at.
    std::vector<uint8_t> file;
    std::string path;
};

// Decoders fill width, height and pixels, or give a short reason and false.
// Sized only, they read the headers and fill width and height.
enum class Decoding { Whole, SizeOnly };
bool DecodeBmp(const std::vector<uint8_t> &file, Picture &picture, std::string &reason,
               Decoding decoding = Decoding::Whole);
bool DecodeJpeg(const std::vector<uint8_t> &file, Picture &picture, std::string &reason,
                Decoding decoding = Decoding::Whole);
// Either, told apart by the file's first bytes.
bool DecodePicture(const std::vector<uint8_t> &file, Picture &picture, std::string &reason,
                   Decoding decoding = Decoding::Whole);

// Finds the opaque runs of a decoded picture (or keeps its file to decode
// later) and keeps it; returns its handle.
int32_t StorePicture(Picture &&picture);

// Whether a handle names a picture, without decoding it.
bool IsPictureHandle(int32_t handle);

// The picture behind a handle, decoded, or null when the handle names none.
// One whose file fails to decode when first looked at is reported once and
// stays empty (0 x 0).
const Picture *FindPicture(int32_t handle);

} // namespace kit
