// The program: reads the command line, configures the kit and starts the game.
#include "command_line.h"
#include "data_folder.h"
#include "kit_setup.h"
#include "pause_rule.h"
#include "picture_folders.h"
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
    kit::SetPictureFolders(PictureFolders());
    kit::SetPauseAllowed(InPlay);
    EnterDataFolder(options.dataDir);
    return RunGame();
}
