// zeku-soundgen synthesises the game's sound effects and music and writes
// them into a directory, byte for byte the same on every run; given a second
// path it also writes the sound sheet there. It prints how loud each file
// is, and fails when one misses the mix (mix.h). From the repository root,
// after building:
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
    // -inf: too short for the gated integrated loudness (400 ms).
    std::printf("%-20s %10s %10s %10s %7s %9s\n", "", "integrated", "momentary", "short-term",
                "range", "true peak");
    std::printf("%-20s %10s %10s %10s %7s %9s\n", "file", "LUFS", "max LUFS", "max LUFS", "LU",
                "dBTP");
    for (const SoundFile &file : files) {
        const Loudness &loudness = file.loudness;
        std::printf("%-20s %10.2f %10.2f %10.2f %7.2f %9.2f\n", file.name.c_str(),
                    loudness.integrated, loudness.momentaryMax, loudness.shortTermMax,
                    loudness.range, loudness.truePeak);
        const std::string fault = MixFault(file);
        if (!fault.empty()) {
            std::fprintf(stderr, "zeku-soundgen: %s %s\n", file.name.c_str(), fault.c_str());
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
