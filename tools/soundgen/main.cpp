// zeku-soundgen synthesises the game's sound effects and music and writes
// them into a directory, byte for byte the same on every run; given a second
// path it also writes the sound sheet there. From the repository root, after
// building:
//
//   build/tools/soundgen/zeku-soundgen media docs/sounds.png
#include "png_encoder.h"
#include "sound_files.h"
#include "sound_sheet.h"
#include "write_file.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc > 3) {
        std::fprintf(stderr, "usage: zeku-soundgen [media-directory [sound-sheet.png]]\n");
        return 2;
    }
    const std::string directory = argc > 1 ? argv[1] : "media";
    const std::vector<SoundFile> files = MakeSoundFiles();
    int status = 0;
    for (const SoundFile &file : files) {
        if (file.decoded.empty() || PeakDb(file.decoded) > HighestPeakDb) {
            std::fprintf(stderr, "zeku-soundgen: %s peaks above %.0f dBFS or does not decode\n",
                         file.name.c_str(), HighestPeakDb);
            status = 1;
        }
        const std::string path = directory + "/" + file.name;
        if (!WriteFile(path, file.bytes)) {
            std::fprintf(stderr, "zeku-soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc > 2 && !WritePng(argv[2], MakeSoundSheet(files))) {
        std::fprintf(stderr, "zeku-soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return status;
}
