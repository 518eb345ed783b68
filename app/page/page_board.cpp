#include "page_board.h"

#include "daily_title.h"
#include "page_sender.h"
#include "player_name.h"
#include "replay_recording.h"
#include "sender_calls.h"

#include <emscripten.h>
#include <unistd.h>

namespace {

Settings *saved = nullptr;
std::string path;

// The page never calls into the game: the game is paused in a wait whenever
// the page's script runs, and a call into it then is not safe. The game asks
// the page instead, once a frame.
// clang-format off
EM_JS(void, StartPageBoard, (), {
    if (Module['zekuBoard']) {
        Module['zekuBoard'].start();
    }
});

// `send` 1: the run goes at once (its name is handed back as typed), else
// the page asks the player.
EM_JS(void, OfferRunToPage, (int score, const char *name, int send), {
    if (Module['zekuBoard']) {
        Module['zekuBoard'].offer(score, UTF8ToString(name), send !== 0);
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

EM_JS(void, TellPageBoardLine, (const char *line), {
    if (Module['zekuBoard']) {
        Module['zekuBoard'].titleLine(UTF8ToString(line));
    }
});

// 1 with the board's address (`page` 0) or the page's (`page` 1) in
// `address`, 0 when no board serves the page.
EM_JS(int, BoardAddressOfPage, (int page, char *address, int size), {
    if (!Module['zekuBoard'] || !Module['zekuBoard'].isHere()) {
        return 0;
    }
    var here = new URL(page ? '.' : '..', window.location.href);
    stringToUTF8(here.origin + here.pathname, address, size);
    return 1;
});

// clang-format on

// Room for an address handed over by the page.
constexpr int LongestPageText = 256;

// The latest game offered to the player, put in the outbox once they send it.
struct Offered {
    bool waiting = false;
    Replay replay;
    std::time_t when = 0;
} offered;

void OfferRun(const Replay &replay, std::time_t when) {
    DailyGameSaved(replay);
    if (replay.score > 0) {
        offered = {true, replay, when};
        // Today's run goes at once: the player asked the board for it.
        const bool daily = LookAtSender([&replay](SenderCore &core) {
            return core.watchingDaily && core.dailySeed == replay.seed;
        });
        // The options may have changed the name or switched sending on since.
        OfferRunToPage(replay.score, saved->board.name.c_str(), saved->board.send || daily ? 1 : 0);
    }
}

} // namespace

// A name typed on the page is kept in the settings when the board's rules
// allow it, as the options keep one; the page hears which. The game offered
// then goes in the outbox, and the runs waiting go under that name.
void KeepNameTypedOnPage() {
    char typed[64];
    if (TakeTypedName(typed, sizeof typed) == 0) {
        return;
    }
    const bool kept = IsPlayerName(typed);
    if (kept) {
        KeepBoardPageName(typed);
        if (offered.waiting) {
            PutRunInOutbox(offered.replay, offered.when);
            offered.waiting = false;
        }
        SendUnderName(typed);
    }
    AnswerTypedName(kept ? 1 : 0);
}

void KeepBoardPageName(const std::string &name) {
    if (IsPlayerName(name) && name != saved->board.name) {
        saved->board.name = name;
        SaveSettings(path, *saved);
    }
}

void TellBoardLineToPage() {
    static std::string told;
    if (BoardLineShown() != told) {
        told = BoardLineShown();
        TellPageBoardLine(told.c_str());
    }
}

namespace {

std::string AddressOfPage(bool page) {
    char address[LongestPageText];
    return BoardAddressOfPage(page ? 1 : 0, address, sizeof address) == 1 ? address : "";
}

} // namespace

std::string ServingBoard() {
    return AddressOfPage(false);
}

std::string PageAddressOnBoard() {
    return AddressOfPage(true);
}

void OfferRunsToPage(Settings &settings, const std::string &settingsPath) {
    saved = &settings;
    path = settingsPath;
    char folder[4096];
    if (getcwd(folder, sizeof folder) != nullptr) {
        PrepareBoardSender(folder, settings.board.name);
        StartPageBoard();
    }
    TellOfSavedGames(OfferRun);
}
