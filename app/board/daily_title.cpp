#include "daily_title.h"

#include "actors.h"
#include "daily_link.h"
#include "daily_reason.h"
#include "kit.h"
#include "kit_setup.h"
#include "last_run.h"
#include "media.h"

#include <chrono>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A board that has not answered in this long is given up on, and the title
// says so.
constexpr std::chrono::seconds AnswerWait{5};
// D, as IsKeyDown numbers the keys; the north face button of a game
// controller (SDL's Y), as the pad bits count buttons.
constexpr int32_t KeyD = 0x20;
constexpr int32_t NorthButtonBit = PadFire << 3;

// Between the title's underline and the figures under it: free across the
// whole width, clear of the ship's flames at the foot of the screen.
constexpr int32_t LineY = 252;
constexpr int32_t LineTextSize = 16;
// The face's half-width characters at the line's size are 9 pixels wide:
// a line of 70 stays on the screen.
constexpr int32_t CharacterWidth = 9;
constexpr size_t LongestLine = 70;

enum class Daily { Offered, Asking, Starting, Playing, Sent, Said };

Daily state = Daily::Offered;
std::string attempt;
Clock::time_point askedAt;
uint32_t dailySeed = 0;
std::string day;
std::string said;
bool pressHeld = false;

// A new press of D or the north button: held from the last frame does not count.
bool NewPress() {
    const bool held = IsKeyDown(KeyD) != 0 || (padState & NorthButtonBit) != 0;
    const bool pressed = held && !pressHeld;
    pressHeld = held;
    return pressed;
}

// While the daily game starts: fire held, as a player's press starts a game.
int32_t PressFire(int32_t held) {
    return held | PadFire;
}

void Say(const std::string &line) {
    said = line;
    state = Daily::Said;
}

void Ask() {
    std::string error;
    if (attempt.empty() && !NewDailyAttempt(attempt, error)) {
        Say("today's run: " + error);
        return;
    }
    AskDailyRun(attempt);
    askedAt = Clock::now();
    state = Daily::Asking;
}

void HearAnswer() {
    DailyStart start;
    if (TakeDailyStart(start)) {
        if (!start.started) {
            Say(DailyReason(start.reason));
            return;
        }
        dailySeed = start.seed;
        day = start.day;
        kit::SupplyNextGameSeed(dailySeed);
        kit::SetPadFilter(PressFire);
        state = Daily::Starting;
    } else if (Clock::now() - askedAt > AnswerWait) {
        Say("today's run: the board did not answer within " + std::to_string(AnswerWait.count()) +
            " seconds");
    }
}

std::string Verdict() {
    int64_t rank = 0;
    std::string refusal;
    if (!DailyVerdict(rank, refusal)) {
        return "today's run is sent: the board is playing it";
    }
    if (!refusal.empty()) {
        return "today's run was refused: " + refusal;
    }
    if (rank == 0) {
        return "this run was not counted as today's";
    }
    return "today's run (" + day + "): rank " + std::to_string(rank);
}

std::string Line() {
    switch (state) {
    case Daily::Offered: {
        // The last run shares the offer's line: the rest of the title is the
        // figures'.
        const std::string last = LastRunLine(LastRunOnBoard());
        return last.empty() ? "D: today's run" : "D: today's run | " + last;
    }
    case Daily::Asking:
    case Daily::Starting:
        return "asking the board for today's run...";
    case Daily::Playing:
        return "";
    case Daily::Sent:
        return Verdict();
    case Daily::Said:
        return said;
    }
    return "";
}

// The line drawn at this frame.
std::string shown;

void DrawLine(std::string line) {
    if (line.size() > LongestLine) {
        line.resize(LongestLine);
    }
    shown = line;
    if (line.empty()) {
        return;
    }
    const int32_t textSize = kit::CurrentTextSize();
    SetTextSize(LineTextSize);
    const int32_t width = static_cast<int32_t>(line.size()) * CharacterWidth;
    PrintText(width < ScreenWidth ? (ScreenWidth - width) / 2 : 0, LineY, line.c_str(),
              ColorTable[White], 0);
    SetTextSize(textSize);
}

} // namespace

void DailyRunFrame() {
    shown.clear();
    if (!IsDailyRunOffered()) {
        return;
    }
    const bool pressed = NewPress();
    if (state == Daily::Starting && SceneNumber != SceneTitle) {
        kit::SetPadFilter(nullptr);
        state = Daily::Playing;
    }
    if (state == Daily::Asking) {
        // A game started with Z meanwhile: the ask is given up; D asks again.
        if (SceneNumber != SceneTitle) {
            state = Daily::Offered;
        } else {
            HearAnswer();
        }
    }
    if (SceneNumber == SceneTitle) {
        if (pressed && (state == Daily::Offered || state == Daily::Said)) {
            Ask();
        }
        DrawLine(Line());
    } else if (SceneNumber != ScenePlay && state == Daily::Sent) {
        DrawLine(Line());
    }
}

void DailyGameSaved(const Replay &replay) {
    // The daily run's verdict holds the line until another game is played:
    // then the offer and that game's own line are back.
    if (state == Daily::Sent || state == Daily::Said) {
        state = Daily::Offered;
    }
    if (state != Daily::Playing || replay.seed != dailySeed) {
        return;
    }
    if (replay.score <= 0) {
        Say("today's run scored nothing: it is not sent");
        return;
    }
    WatchDailyRun(dailySeed);
    state = Daily::Sent;
}

const std::string &BoardLineShown() {
    return shown;
}
