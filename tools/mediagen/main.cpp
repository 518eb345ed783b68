// zeku-mediagen draws the game's twelve pictures and writes them into a
// directory, byte for byte the same on every run; given a second path it also
// writes the contact sheet there. From the repository root, after building:
//
//   build/tools/mediagen/zeku-mediagen media docs/media.png
#include "contact_sheet.h"
#include "media_files.h"
#include "png_encoder.h"
#include "write_file.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc > 3) {
        std::fprintf(stderr, "usage: zeku-mediagen [media-directory [contact-sheet.png]]\n");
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
    return 0;
}
