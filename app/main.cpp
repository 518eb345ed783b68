// The program: reads the command line, configures the kit and starts the game.
#include "command_line.h"
#include "data_folder.h"
#include "frame_stages.h"
#include "kit_setup.h"
#include "options_screen.h"
#include "pause_rule.h"
#include "picture_folders.h"
#include "replay_playback.h"
#include "replay_recording.h"
#include "scenes.h"
#include "settings.h"
#include "version.h"

#include <cstdio>

#if defined(__EMSCRIPTEN__)
#include "actors.h"
#include "page_board.h"
#include "page_watch.h"

#include <emscripten.h>
#else
#include "board_choice.h"
#include "board_link.h"
#include "board_sender.h"
#include "replay_download.h"

#include <unistd.h>
#endif

namespace {

// As the file has them: the command line's options are for one run and are
// never saved.
Settings savedSettings;
std::string settingsPath;

// The player changed the display while playing: the file keeps it.
void RememberDisplayMode(kit::DisplayMode mode) {
    savedSettings.display.scale = mode.scale;
    savedSettings.display.fullScreen = mode.fullScreen;
    SaveSettings(settingsPath, savedSettings);
}

// The player pressed M: the file keeps the mute.
void RememberMute(bool muted) {
    savedSettings.sound.muted = muted;
    SaveSettings(settingsPath, savedSettings);
}

// The options of the command line win over the file for this run.
Settings WithOptions(Settings settings, const Options &options) {
    if (options.scale > 0) {
        settings.display.scale = options.scale;
    }
    if (options.fullScreen >= 0) {
        settings.display.fullScreen = options.fullScreen == 1;
    }
    return settings;
}

// A replay file, or on the desktop a replay at a board's address.
bool ReadReplay(const std::string &where, Replay &replay, std::string &error) {
#if !defined(__EMSCRIPTEN__)
    if (IsWebAddress(where)) {
        return DownloadReplay(where, replay, error);
    }
#endif
    return ReadReplayFile(where, replay, error);
}

} // namespace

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
    if (!options.replay.empty() && !ReadReplay(options.replay, replay, error)) {
        kit::ReportFailure("%s", error.c_str());
        return 2;
    }
    kit::SetPictureFolders(PictureFolders());
    settingsPath = SettingsPath();
    savedSettings = LoadSettings(settingsPath);
    ApplySettings(WithOptions(savedSettings, options));
    // Muted for this run only: the file keeps what the player last chose.
    if (options.mute) {
        kit::SetMuted(true);
    }
    kit::SetDisplayModeListener(RememberDisplayMode);
    kit::SetMuteListener(RememberMute);
    kit::SetPauseAllowed(InPlay);
    if (options.seedGiven) {
        kit::SupplyGameSeed(options.seed);
    }
    OfferOptions(savedSettings, settingsPath);
    const bool saving = EnterDataFolder(options.dataDir);
    if (!options.replay.empty()) {
        PlayBack(replay);
        SwitchOnStages(StageGroup::Playback);
#if defined(__EMSCRIPTEN__)
        LinkViewerToPage();
#endif
        return RunGame();
    }
    // Where the data folder takes no files, its one line on standard error
    // has said that nothing is saved: games are not recorded, nor sent.
#if defined(__EMSCRIPTEN__)
    if (saving) {
        OfferRunsToPage(savedSettings, settingsPath);
        SwitchOnStages(StageGroup::Recording);
        SwitchOnStages(StageGroup::Board);
    }
#else
    BoardSettings board = savedSettings.board;
    if (!ChooseBoard(board, options.boardUrl, options.boardName, error)) {
        kit::ReportFailure("%s", error.c_str());
    }
    if (!options.boardUrl.empty() || !options.boardName.empty()) {
        ShowBoardOfCommandLine(board);
    }
    if (saving) {
        SwitchOnStages(StageGroup::Recording);
    }
    if (saving && StartBoard(board)) {
        TellOfSavedGames(PutGameInOutbox);
        SwitchOnStages(StageGroup::Board);
    }
#endif
#if defined(__EMSCRIPTEN__)
    // A page has no program to leave: Escape, or anything else that ends the
    // game, starts it again at its title at once, through its own start-up,
    // from the files it holds (the best score, the settings, the outbox), as
    // loading the page again would. Only a start that fails ends it.
    int status = 0;
    while ((status = RunGame()) == 0) {
        SaveUnfinishedGame();
        SceneNumber = SceneTitle;
    }
#else
    const int status = RunGame();
#endif
    SaveUnfinishedGame();
#if !defined(__EMSCRIPTEN__)
    if (!StopBoardSender()) {
        // A transfer is still in flight in the sender's thread: the process
        // ends here without the clean-ups at exit that thread may still use.
        std::fflush(nullptr);
        _exit(status);
    }
#endif
#if defined(__EMSCRIPTEN__)
    // In the browser main returns after waits that handed control back to the
    // page, and the program would go on without it: it ends here instead, so
    // that the page learns of it.
    emscripten_force_exit(status);
#endif
    return status;
}
