#include "page_board.h"

#include "player_name.h"
#include "replay_folder.h"
#include "replay_recording.h"

#include <emscripten.h>
#include <unistd.h>

namespace {

Settings *saved = nullptr;
std::string path;

// The page never calls into the game: the game is paused in a wait whenever
// the page's script runs, and a call into it then is not safe. The game asks
// the page instead, once a frame.
// clang-format off
EM_JS(void, StartPageBoard, (const char *folder, const char *name), {
    if (Module['zekuBoard']) {
        Module['zekuBoard'].start(UTF8ToString(folder), UTF8ToString(name));
    }
});

EM_JS(void, OfferRunToPage, (const char *file, const char *replay, int score, const char *name,
                             int send), {
    if (Module['zekuBoard']) {
        Module['zekuBoard'].offer(UTF8ToString(file), UTF8ToString(replay), score,
                                  UTF8ToString(name), send !== 0);
    }
});

// Copies a name the player typed on the page into `buffer`: 1, or 0 when
// none is waiting.
EM_JS(int, TakeTypedName, (char *buffer, int size), {
    var typed = Module['zekuBoard'] && Module['zekuBoard'].takeTypedName();
    if (typeof typed !== 'string') {
        return 0;
    }
    stringToUTF8(typed, buffer, size);
    return 1;
});

EM_JS(void, AnswerTypedName, (int kept), {
    Module['zekuBoard'].nameAnswered(kept !== 0);
});
// clang-format on

void OfferRun(const Replay &replay, std::time_t when) {
    if (replay.score > 0) {
        const std::string file = ReplayFileStem(when, replay.score) + ".replay";
        // The options may have changed the name or switched sending on since.
        OfferRunToPage(file.c_str(), FormatReplay(replay).c_str(), replay.score,
                       saved->board.name.c_str(), saved->board.send ? 1 : 0);
    }
}

// A name typed on the page is kept in the settings when the board's rules
// allow it, as the options keep one; the page hears which.
void KeepTypedName() {
    char typed[64];
    if (TakeTypedName(typed, sizeof typed) == 0) {
        return;
    }
    const bool kept = IsPlayerName(typed);
    if (kept) {
        saved->board.name = typed;
        SaveSettings(path, *saved);
    }
    AnswerTypedName(kept ? 1 : 0);
}

} // namespace

void OfferRunsToPage(Settings &settings, const std::string &settingsPath) {
    saved = &settings;
    path = settingsPath;
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) {
        StartPageBoard(folder, settings.board.name.c_str());
    }
    RecordEveryGame(OfferRun, KeepTypedName);
}
