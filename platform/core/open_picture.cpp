// Where a relative picture path is looked up: the folders the layer above the
// game names (the working directory, then the installed data), in order.
#include "core/kit_core.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> pictureFolders;

} // namespace

void kit::SetPictureFolders(const std::vector<std::string> &folders) {
    pictureFolders = folders;
}

std::FILE *kit::OpenPicture(const std::string &path) {
    if (pictureFolders.empty() || path.empty() || path[0] == '/') {
        return std::fopen(path.c_str(), "rb");
    }
    for (const std::string &folder : pictureFolders) {
        std::FILE *file = std::fopen((folder + "/" + path).c_str(), "rb");
        if (file != nullptr) {
            return file;
        }
    }
    return nullptr;
}
