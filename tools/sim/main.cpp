// zeku-sim: runs the play scene without a window, with a fixed seed and a
// scripted pad, and prints what happened frame by frame.
#include "core/kit_core.h"
#include "headless_run.h"
#include "kit.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "replay_check.h"
#include "replay_recorder.h"
#include "sim_options.h"
#include "trace.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailure = 1;
constexpr int ExitReplayDiffers = 3;

// The game's own start-up without its window and without the best score.
// Pixels are drawn only for a picture, and drawing calls recorded only to be
// traced: the game's state does not depend on either.
bool StartPlay(const SimOptions &options) {
    if (!StartHeadlessGame(options.draws, !options.pngPath.empty())) {
        return false;
    }
    BeginFreshRun(options.seed);
    return true;
}

// Every frame is checked against the replay being verified, if any, and added
// to the recording, if one is asked for.
void RunFrames(const SimOptions &options, ReplayCheck &check, Replay *recording) {
    TraceWriter trace(stdout);
    PlayHeadlessFrames(options.pads, options.frames, [&](int32_t pad) {
        PrintFrame(trace, options.draws, options.sounds);
        check.AfterFrame();
        if (recording != nullptr) {
            RecordFrame(*recording, pad);
        }
    });
}

bool WriteRecording(const std::string &path, Replay &recording) {
    FinishRecording(recording, false, std::time(nullptr));
    const std::string text = FormatReplay(recording);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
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
    if (!StartPlay(options)) {
        std::fprintf(stderr, "zeku-sim: the kit did not start\n");
        return ExitFailure;
    }
    ReplayCheck check(options.replayPath.empty() ? nullptr : &options.replay);
    Replay recording = StartRecording(options.seed);
    RunFrames(options, check, options.recordPath.empty() ? nullptr : &recording);
    int status = 0;
    if (!options.recordPath.empty() && !WriteRecording(options.recordPath, recording)) {
        std::fprintf(stderr, "zeku-sim: writing '%s' failed\n", options.recordPath.c_str());
        status = ExitFailure;
    }
    ReplayDifference difference;
    if (!check.Matches(difference)) {
        std::fprintf(stderr, "zeku-sim: %s: %s\n", options.replayPath.c_str(),
                     difference.Line().c_str());
        status = ExitReplayDiffers;
    }
    if (png != nullptr) {
        const bool written = kit::WritePicturePng(png, kit::FramePixels());
        if (std::fclose(png) != 0 || !written) {
            std::fprintf(stderr, "zeku-sim: writing '%s' failed\n", options.pngPath.c_str());
            status = status == 0 ? ExitFailure : status;
        }
    }
    KitFinish();
    return status;
}
