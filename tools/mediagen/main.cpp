// zeku-mediagen draws the game's twelve pictures and writes them into a
// directory, byte for byte the same on every run; given a second path it also
// writes the contact sheet there, and given a third directory the icons
// zeku_<size>.png. From the repository root, after building:
//
//   build/tools/mediagen/zeku-mediagen media docs/media.png packaging/icons
#include "contact_sheet.h"
#include "icon.h"
#include "media_files.h"
#include "png_encoder.h"

#include <cstdio>
#include <string>

static bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

int main(int argc, char **argv) {
    if (argc > 4) {
        std::fprintf(stderr, "usage: zeku-mediagen [media-directory [contact-sheet.png "
                             "[icon-directory]]]\n");
        return 2;
    }
    std::string directory = argc > 1 ? argv[1] : "media";
    std::vector<MediaFile> files = DrawMediaFiles();
    for (const MediaFile &file : files) {
        std::string path = directory + "/" + file.name;
        if (!WriteFile(path, file.bytes)) {
            std::fprintf(stderr, "zeku-mediagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc > 2 && !WritePng(argv[2], MakeContactSheet(files))) {
        std::fprintf(stderr, "zeku-mediagen: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc <= 3) {
        return 0;
    }
    for (int32_t size : IconSizes) {
        const IconPicture icon = Icon(size);
        const std::string path = std::string(argv[3]) + "/zeku_" + std::to_string(size) + ".png";
        if (!WritePng(path.c_str(), icon.colour, icon.alpha)) {
            std::fprintf(stderr, "zeku-mediagen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
