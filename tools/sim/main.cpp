// zeku-sim: runs the play scene without a window, with a fixed seed and a
// scripted pad, and prints what happened frame by frame.
#include "actors.h"
#include "headless/headless.h"
#include "kit.h"
#include "kit_setup.h"
#include "media.h"
#include "picture_folders.h"
#include "scenes.h"
#include "sim_options.h"
#include "trace.h"

#include <cstdio>
#include <string>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailure = 1;

// The game's own start-up without its window and without the best score.
bool StartPlay(uint32_t seed) {
    HeadlessConfigure(seed);
    if (KitStart() != 0) {
        return false;
    }
    MakeColors();
    LoadImages();
    LoadSounds();
    InitTemplates();
    SelectDrawTarget(BackBufferTarget);
    ResetStage();
    SetTextSize(16);
    SceneNumber = ScenePlay;
    return true;
}

void RunFrames(const SimOptions &options) {
    TraceWriter trace(stdout);
    for (int32_t k = 0; k < options.frames; ++k) {
        ClearScreen();
        HeadlessClearDrawCalls();
        HeadlessClearSoundCalls();
        const size_t index = static_cast<size_t>(k);
        HeadlessSetPad(index < options.pads.size() ? options.pads[index] : 0);
        PlayStep();
        PrintFrame(trace, options.draws, options.sounds);
        PresentFrame();
        if (SceneNumber != ScenePlay) {
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zeku-sim: %s\n", error.c_str());
        return ExitUsage;
    }
    if (options.help) {
        std::fputs(SimUsage, stdout);
        return 0;
    }
    // Opened before anything is printed, so that an unwritable path is a usage error.
    std::FILE *png = nullptr;
    if (!options.pngPath.empty()) {
        png = std::fopen(options.pngPath.c_str(), "wb");
        if (png == nullptr) {
            std::fprintf(stderr, "zeku-sim: cannot write '%s'\n", options.pngPath.c_str());
            return ExitUsage;
        }
    }
    // The pictures of the working directory, else those installed beside the program.
    kit::SetPictureFolders(PictureFolders());
    if (!StartPlay(options.seed)) {
        std::fprintf(stderr, "zeku-sim: the kit did not start\n");
        return ExitFailure;
    }
    RunFrames(options);
    int status = 0;
    if (png != nullptr) {
        const bool written = kit::WritePicturePng(png, kit::BackBufferPixels());
        if (std::fclose(png) != 0 || !written) {
            std::fprintf(stderr, "zeku-sim: writing '%s' failed\n", options.pngPath.c_str());
            status = ExitFailure;
        }
    }
    KitFinish();
    return status;
}
