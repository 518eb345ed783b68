/*
 * Carries the sender core's requests to the score board by the browser's fetch, a step per frame
 * and without waiting. CarryBoardErrands starts the core once a board is there, takes in key
 * changes and the network's return, hears the answer to the request in flight and, when the pause
 * is over or cut short, fetches the next errand. SendUnderName and ChangeSender alter the same
 * core and set `woken`, so their effect shows when CarryBoardErrands next runs. PrepareBoardSender
 * has to name the folder first, or nothing starts.
 */
#include "page_sender.h"

#include "page_board.h"
#include "sender_calls.h"

#include <cmath>
#include <emscripten.h>
#include <vector>

namespace {

SenderCore core;
std::string folder;
bool started = false;
bool inFlight = false;
// A game's call since the errand was started cuts the pause short, as it
// wakes the desktop's worker.
bool woken = false;
// The errand in flight. HeardAnswer needs it beside the answer, so TakeErrand may fill it anew
// only after that.
Errand errand;
double pauseEnds = 0; // emscripten_get_now()'s milliseconds

// clang-format off
EM_JS(int, IsBoardHere, (), {
    return Module['zekuBoard'] && Module['zekuBoard'].isHere() ? 1 : 0;
});

EM_JS(void, FetchFromPage, (int get, const char *url, const char *body, const char *type,
                            const char *key, int longest), {
    Module['zekuBoard'].fetch(get !== 0, UTF8ToString(url), UTF8ToString(body),
                              UTF8ToString(type), UTF8ToString(key), longest);
});

// The bytes the answer's body and failure need, or 0 while none is in.
EM_JS(int, PageAnswerSize, (), {
    var answer = Module['zekuBoard'].answer();
    return answer ? lengthBytesUTF8(answer.body) + lengthBytesUTF8(answer.failure) + 2 : 0;
});

// The answer's status, with its body, failure and Retry-After; taken once.
EM_JS(int, TakePageAnswer, (char *body, int bodySize, char *failure, int failureSize,
                            double *retryAfter), {
    var answer = Module['zekuBoard'].takeAnswer();
    stringToUTF8(answer.body, body, bodySize);
    stringToUTF8(answer.failure, failure, failureSize);
    HEAPF64[retryAfter >> 3] = answer.retryAfter;
    return answer.status;
});

EM_JS(void, TellPage, (const char *kind, const char *detail, const char *name), {
    Module['zekuBoard'].told(UTF8ToString(kind), UTF8ToString(detail), UTF8ToString(name));
});

// 1 when the network came back since the last look.
EM_JS(int, TakeOnlineAgain, (), {
    return Module['zekuBoard'].takeOnline() ? 1 : 0;
});

// A key the board's page brought (1, with its name) or forgot (2), or 0.
EM_JS(int, TakeKeyFromBoardPage, (char *key, int keySize, char *name, int nameSize), {
    var change = Module['zekuBoard'].takeKeyChange();
    if (!change) {
        return 0;
    }
    stringToUTF8(change.key, key, keySize);
    stringToUTF8(change.name || "", name, nameSize);
    return change.forgotten ? 2 : 1;
});

EM_JS(void, KeyForgottenHere, (), {
    Module['zekuBoard'].keyForgotten();
});
// clang-format on

// What the page's script shows for each of the core's news.
const char *NewsName(SenderNews::Kind kind) {
    switch (kind) {
    case SenderNews::Kind::Unreachable:
        return "unreachable";
    case SenderNews::Kind::AnswersAgain:
        return "answers-again";
    case SenderNews::Kind::NameHeld:
        return "name-held";
    case SenderNews::Kind::NameRefused:
        return "name-refused";
    case SenderNews::Kind::RunTaken:
        return "run-taken";
    case SenderNews::Kind::RunRefused:
        return "run-refused";
    case SenderNews::Kind::RunSetAside:
        return "run-set-aside";
    case SenderNews::Kind::SetAsideFailed:
        return "set-aside-failed";
    case SenderNews::Kind::KeyUnkept:
        return "key-unkept";
    case SenderNews::Kind::KeyUnreadable:
        return "key-unreadable";
    }
    return "";
}

void TellOnPage(const SenderCore &told, const SenderNews &news) {
    TellPage(NewsName(news.kind), news.detail.c_str(), told.name.c_str());
}

// Takes in at most one key change a call. When the key brought cannot be kept, the page is told
// why and the name in the settings stays as it was.
void TakeKeyChange() {
    char key[80], name[64];
    const int change = TakeKeyFromBoardPage(key, sizeof key, name, sizeof name);
    std::string error;
    if (change == 1 && !SenderTakeKey(core, key, name, error)) {
        TellOnPage(core, {SenderNews::Kind::KeyUnkept, error});
    } else if (change == 1) {
        KeepBoardPageName(name);
    } else if (change == 2 && SenderForgetKey(core, key)) {
        KeyForgottenHere();
    }
    // Added to the old value, so that a wake not yet used survives a frame without a key change.
    woken = woken || change != 0;
}

// Call only once PageAnswerSize gave a size. That size counts both texts and a closing zero for
// each, so either buffer holds its text whole: a body of 10 bytes and an empty failure give 12.
BoardAnswer TakeAnswer(int size) {
    std::vector<char> body(static_cast<size_t>(size)), failure(static_cast<size_t>(size));
    double retryAfter = 0;
    BoardAnswer answer;
    answer.status = TakePageAnswer(body.data(), size, failure.data(), size, &retryAfter);
    answer.body = body.data();
    answer.failure = failure.data();
    // Any number the header held, within what a long holds.
    answer.retryAfter = std::isfinite(retryAfter) && retryAfter > 0
                            ? static_cast<long>(std::fmin(retryAfter, 1e9))
                            : 0;
    return answer;
}

} // namespace

void PrepareBoardSender(const std::string &dataFolder, const std::string &name) {
    folder = dataFolder;
    core.name = name;
}

void CarryBoardErrands() {
    if (!started) {
        // Looked at again each frame until a folder is set and the page's script reports a board.
        if (folder.empty() || IsBoardHere() == 0) {
            return;
        }
        StartSenderCore(core, ServingBoard(), core.name, folder, TellOnPage);
        started = true;
    }
    TakeKeyChange();
    if (TakeOnlineAgain() != 0) {
        core.failures = 0;
        woken = true;
    }
    const double now = emscripten_get_now();
    if (inFlight) {
        const int size = PageAnswerSize();
        if (size == 0) {
            // `woken` is left as it is here: a wake during the fetch cuts the pause that follows
            // the answer.
            return;
        }
        inFlight = false;
        // The pause counts seconds: 5 ends it at now + 5000. After 0 the next errand can leave in
        // this same frame, since `now < pauseEnds` is then false.
        pauseEnds =
            now + 1000.0 * static_cast<double>(HeardAnswer(core, errand, TakeAnswer(size)).count());
    }
    if (!woken && now < pauseEnds) {
        return;
    }
    woken = false;
    if (!TakeErrand(core, errand)) {
        pauseEnds = INFINITY; // until woken
        return;
    }
    // The joined URL lives only until this call ends, which is enough: the script copies each text
    // before it returns.
    FetchFromPage(errand.get ? 1 : 0, (core.url + "/api/v1" + errand.route).c_str(),
                  errand.body.c_str(), errand.contentType, errand.key.c_str(),
                  static_cast<int>(errand.longestAnswer));
    inFlight = true;
}

void SendUnderName(const std::string &name) {
    SenderUseName(core, name);
    core.saidUnreachable = false;
    core.failures = 0;
    woken = true;
}

// The change is made even before the sender has started; the result tells the caller whether it
// has.
bool ChangeSender(const std::function<void(SenderCore &)> &change) {
    change(core);
    woken = true;
    return started;
}

// Before the start `look` is not called and the answer is false, so OfferRun then takes no run for
// the daily one.
bool LookAtSender(const std::function<bool(SenderCore &)> &look) {
    return started && look(core);
}
