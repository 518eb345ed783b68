// LoadImage: reads the whole file, tells BMP from JPEG by its first bytes (the
// name decides nothing) and keeps the decoded picture.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

// No picture the kit accepts comes near this; it keeps a wrong path (a huge
// file, a device) from being read into memory.
constexpr size_t MaxFileBytes = 64u << 20;

bool ReadWholeFile(const std::string &path, std::vector<uint8_t> &bytes, std::string &reason) {
    std::FILE *file = kit::OpenPicture(path);
    if (file == nullptr) {
        reason = "cannot open the file";
        return false;
    }
    bytes.clear();
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + got > MaxFileBytes) {
            std::fclose(file);
            reason = "file larger than 64 MB";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        reason = "read error";
        return false;
    }
    return true;
}

} // namespace

bool kit::DecodePicture(const std::vector<uint8_t> &bytes, Picture &picture, std::string &reason,
                        Decoding decoding) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        return DecodeBmp(bytes, picture, reason, decoding);
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return DecodeJpeg(bytes, picture, reason, decoding);
    }
    reason = "neither BMP nor JPEG";
    return false;
}

int32_t LoadImage(const char *path) {
    if (path == nullptr) {
        kit::ReportFailure("cannot load picture: no path");
        return -1;
    }
    // The game writes its paths with backslashes.
    std::string localPath = path;
    for (char &c : localPath) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::vector<uint8_t> bytes;
    kit::Picture picture;
    std::string reason;
    // Where no pixels are drawn (the simulator, verifying a replay) only the
    // headers are read now; the pixels are decoded if the picture is ever
    // looked at.
    const kit::Decoding decoding =
        kit::ArePixelsDrawn() ? kit::Decoding::Whole : kit::Decoding::SizeOnly;
    if (!ReadWholeFile(localPath, bytes, reason) ||
        !kit::DecodePicture(bytes, picture, reason, decoding)) {
        kit::ReportFailure("cannot load picture %s: %s", path, reason.c_str());
        return -1;
    }
    if (decoding == kit::Decoding::SizeOnly) {
        picture.file = std::move(bytes);
        picture.path = path;
    }
    return kit::StorePicture(std::move(picture));
}
