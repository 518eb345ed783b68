#include "page_board.h"

#include "daily_link.h"
#include "daily_title.h"
#include "last_run.h"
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

// The daily run, as daily_link.h asks it of the page's script.
EM_JS(int, IsBoardHere, (), {
    return Module['zekuBoard'] && Module['zekuBoard'].isHere() ? 1 : 0;
});

EM_JS(void, AskPageDailyRun, (const char *attempt), {
    Module['zekuBoard'].askDaily(UTF8ToString(attempt));
});

// 1 with the seed in `seed` and the day in `day`, 2 with a reason in `day`,
// 0 while the page waits for the board.
EM_JS(int, TakePageDailyStart, (uint32_t *seed, char *day, int size), {
    var answer = Module['zekuBoard'].takeDailyStart();
    if (!answer) {
        return 0;
    }
    HEAPU32[seed >> 2] = answer.seed >>> 0;
    stringToUTF8(answer.started ? answer.day : answer.reason, day, size);
    return answer.started ? 1 : 2;
});

EM_JS(void, WatchPageDailyRun, (uint32_t seed), {
    Module['zekuBoard'].watchDaily(seed >>> 0);
});

// 1 with the rank, or 0 in `rank` and a reason in `refusal`; 0 while unknown.
EM_JS(int, PageDailyVerdict, (double *rank, char *refusal, int size), {
    var verdict = Module['zekuBoard'].dailyVerdict();
    if (!verdict) {
        return 0;
    }
    HEAPF64[rank >> 3] = verdict.rank;
    stringToUTF8(verdict.refusal, refusal, size);
    return 1;
});
// The last run sent: its stage (LastRun::Stage's number, 0 for none), with
// its score, rank and reason.
EM_JS(int, PageLastRun, (double *score, double *rank, char *why, int size), {
    var last = Module['zekuBoard'] && Module['zekuBoard'].lastRun();
    if (!last) {
        return 0;
    }
    HEAPF64[score >> 3] = last.score;
    HEAPF64[rank >> 3] = last.rank;
    stringToUTF8(last.why, why, size);
    return last.stage;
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

EM_JS(void, MakePageDailyAttempt, (char *hex, int size), {
    var bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    stringToUTF8(Array.from(bytes, function (b) { return b.toString(16).padStart(2, "0"); }).join(""),
                 hex, size);
});
// clang-format on

// Room for a day or a reason handed over by the page.
constexpr int LongestPageText = 256;

void OfferRun(const Replay &replay, std::time_t when) {
    DailyGameSaved(replay);
    if (replay.score > 0) {
        const std::string file = ReplayFileStem(when, replay.score) + ".replay";
        // The options may have changed the name or switched sending on since.
        OfferRunToPage(file.c_str(), FormatReplay(replay).c_str(), replay.score,
                       saved->board.name.c_str(), saved->board.send ? 1 : 0);
    }
}

} // namespace

// A name typed on the page is kept in the settings when the board's rules
// allow it, as the options keep one; the page hears which.
void KeepNameTypedOnPage() {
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

void TellBoardLineToPage() {
    static std::string told;
    if (BoardLineShown() != told) {
        told = BoardLineShown();
        TellPageBoardLine(told.c_str());
    }
}

bool IsDailyRunOffered() {
    return saved != nullptr && IsBoardHere() != 0;
}

void AskDailyRun(const std::string &attempt) {
    AskPageDailyRun(attempt.c_str());
}

bool TakeDailyStart(DailyStart &start) {
    char text[LongestPageText];
    const int answer = TakePageDailyStart(&start.seed, text, sizeof text);
    if (answer == 0) {
        return false;
    }
    start.started = answer == 1;
    (start.started ? start.day : start.reason) = text;
    return true;
}

void WatchDailyRun(uint32_t seed) {
    WatchPageDailyRun(seed);
}

bool DailyVerdict(int64_t &rank, std::string &refusal) {
    double shownRank = 0;
    char text[LongestPageText];
    if (PageDailyVerdict(&shownRank, text, sizeof text) == 0) {
        return false;
    }
    rank = static_cast<int64_t>(shownRank);
    refusal = text;
    return true;
}

LastRun LastRunOnBoard() {
    LastRun last;
    double score = 0, rank = 0;
    char why[LongestPageText];
    const int stage = PageLastRun(&score, &rank, why, sizeof why);
    if (stage < 0 || stage > static_cast<int>(LastRun::Stage::NotSent)) {
        return last;
    }
    last.stage = static_cast<LastRun::Stage>(stage);
    last.score = static_cast<int64_t>(score);
    last.rank = static_cast<int64_t>(rank);
    last.why = why;
    return last;
}

bool NewDailyAttempt(std::string &attempt, std::string &error) {
    char hex[33];
    MakePageDailyAttempt(hex, sizeof hex);
    attempt = hex;
    error = "the browser gives no random numbers";
    return attempt.size() == 32;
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
        StartPageBoard(folder, settings.board.name.c_str());
    }
    TellOfSavedGames(OfferRun);
}
