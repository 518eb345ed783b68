// The program: reads the command line, configures the kit and starts the game.
#include "command_line.h"
#include "data_folder.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "replay_playback.h"
#include "replay_recording.h"
#include "scenes.h"
#include "version.h"

#include <cstdio>

int main(int argc, char **argv) {
    Options options;
    std::string error;
    if (!ParseCommandLine(argc, argv, options, error)) {
        kit::ReportFailure("%s", error.c_str());
        std::fputs(Usage().c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zeku %s\n", ZekuVersion);
        return 0;
    }
    // Read before the working directory changes: FILE is relative to where
    // the program was started.
    Replay replay;
    if (!options.replay.empty() && !ReadReplayFile(options.replay, replay, error)) {
        kit::ReportFailure("%s", error.c_str());
        return 2;
    }
    kit::SetPictureFolders(PictureFolders());
    const bool saving = EnterDataFolder(options.dataDir);
    if (!options.replay.empty()) {
        PlayBack(replay);
        return RunGame();
    }
    // Where the data folder takes no files, its one line on standard error
    // has said that nothing is saved: games are not recorded either.
    if (saving) {
        RecordEveryGame();
    }
    const int status = RunGame();
    SaveUnfinishedGame();
    return status;
}
