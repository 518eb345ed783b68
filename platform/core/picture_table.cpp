// The table of loaded pictures: a handle is an index into it.
#include "core/kit_core.h"
#include "core/picture.h"
#include "kit.h"

#include <utility>

namespace {

// StorePicture finds the opaque runs at once unless the picture still holds its file bytes; then
// FindPicture decodes it and finds them on first use. A non-empty file field is what marks a
// picture as waiting. Storing can move the table's elements and ReleaseImages drops them, so a
// pointer from FindPicture must not be kept across either.
std::vector<kit::Picture> pictures;

void FindOpaqueRuns(kit::Picture &picture) {
    picture.runs.clear();
    // A row without opaque pixels repeats the entry before it: rows with 2 and 0 runs give 0, 2,
    // 2.
    picture.rowFirstRun.assign(1, 0);
    const uint32_t *pixel = picture.pixels.data();
    for (int32_t y = 0; y < picture.height; ++y, pixel += picture.width) {
        int32_t x = 0;
        while (x < picture.width) {
            while (x < picture.width && kit::IsKeyColour(pixel[x])) {
                ++x;
            }
            const int32_t start = x;
            while (x < picture.width && !kit::IsKeyColour(pixel[x])) {
                ++x;
            }
            if (x > start) {
                picture.runs.push_back({start, x - start});
            }
        }
        picture.rowFirstRun.push_back(static_cast<uint32_t>(picture.runs.size()));
    }
}

void DecodeKeptFile(kit::Picture &picture) {
    std::vector<uint8_t> file;
    // Emptied before decoding, so a failed decode is not tried again.
    file.swap(picture.file);
    std::string reason;
    if (!kit::DecodePicture(file, picture, reason)) {
        kit::ReportFailure("cannot load picture %s: %s", picture.path.c_str(), reason.c_str());
        // A decoder may set the size before it fails; at 0 x 0 FindOpaqueRuns reads no pixels.
        picture.width = picture.height = 0;
        picture.pixels.clear();
    }
    FindOpaqueRuns(picture);
}

} // namespace

int32_t kit::StorePicture(Picture &&picture) {
    if (picture.file.empty()) {
        FindOpaqueRuns(picture);
    }
    pictures.push_back(std::move(picture));
    return static_cast<int32_t>(pictures.size() - 1);
}

bool kit::IsPictureHandle(int32_t handle) {
    return handle >= 0 && static_cast<size_t>(handle) < pictures.size();
}

const kit::Picture *kit::FindPicture(int32_t handle) {
    if (!IsPictureHandle(handle)) {
        return nullptr;
    }
    Picture &picture = pictures[static_cast<size_t>(handle)];
    if (!picture.file.empty()) {
        DecodeKeptFile(picture);
    }
    return &picture;
}

void kit::ReleaseImages() {
    std::vector<Picture>().swap(pictures);
}
