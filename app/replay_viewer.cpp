#include "replay_viewer.h"

#include "actors.h"
#include "kit.h"
#include "kit_setup.h"
#include "media.h"
#include "replay_seek.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr int32_t FramesPerSecond = 60;
constexpr int32_t JumpFrames = 10 * FramesPerSecond;
// Speeds are powers of two: 1/4x to 8x; Space held adds two steps.
constexpr int32_t SlowestStep = -2;
constexpr int32_t FastestStep = 3;
constexpr int32_t FastForwardSteps = 2;
// The controller's shoulder buttons, as the bindings number them.
const char *const SlowerButton = "button 9";
const char *const FasterButton = "button 10";
// Escape, as a menu reads it: in a hold the game does not look at the keys.
const char *const EscapeKey = "Escape";

constexpr int32_t LabelX = 556;
constexpr int32_t LabelY = 40;
constexpr int32_t SpeedY = 60;
constexpr int32_t LabelTextSize = 16;

const Replay *watched = nullptr;
std::vector<ReplayMark> marks;
bool marksFound = false;
std::vector<std::string> pauseBindings;

int32_t speedStep = 0;
bool fastForward = false;
bool held = false;
// Leave the hold for one frame, then hold again.
bool stepping = false;
int32_t jumpAsked = -1;
int32_t shownFrame = 0;
void (*viewerListener)() = nullptr;

void TellListener() {
    if (viewerListener != nullptr) {
        viewerListener();
    }
}

// Presses heard while the game runs, acted on at the next frame.
std::vector<kit::MenuPress> heard;

void Hear(const kit::MenuPress &press) {
    heard.push_back(press);
}

// "P, button 6": the pause action's keys and buttons, by name.
std::vector<std::string> PauseBindings() {
    const std::string list = kit::DescribeBinding(kit::ActionPause);
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(", ", start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    return names;
}

bool IsPause(const kit::MenuPress &press) {
    return !press.binding.empty() && std::find(pauseBindings.begin(), pauseBindings.end(),
                                               press.binding) != pauseBindings.end();
}

int32_t RunLength() {
    return static_cast<int32_t>(watched->pads.size());
}

int32_t ShownStep() {
    return std::clamp(speedStep + (fastForward ? FastForwardSteps : 0), SlowestStep,
                      FastestStep + FastForwardSteps);
}

std::string SpeedText() {
    if (held) {
        return "HOLD";
    }
    const int32_t step = ShownStep();
    return step >= 0 ? "x" + std::to_string(1 << step) : "x1/" + std::to_string(1 << -step);
}

void DrawLabel(bool inPlay) {
    const int32_t textSize = kit::CurrentTextSize();
    SetTextSize(LabelTextSize);
    PrintText(LabelX, LabelY, "REPLAY", ColorTable[White], 0);
    if (inPlay) {
        PrintText(LabelX, SpeedY, SpeedText().c_str(), ColorTable[White], 0);
    }
    SetTextSize(textSize);
}

void ApplySpeed() {
    const int32_t step = held || stepping ? 0 : ShownStep();
    kit::ShowOneFrameIn(step > 0 ? 1 << step : 1);
    kit::ShowEachFrameFor(step < 0 ? 1 << -step : 1);
}

// A game quit before its first frame has none to jump to but the first.
void JumpTo(int32_t frame) {
    PlayReplayTo(*watched, std::clamp(frame, 1, std::max(RunLength(), 1)));
}

int32_t NextMark() {
    for (const ReplayMark &mark : marks) {
        if (mark.frame > frameCount) {
            return mark.frame;
        }
    }
    return frameCount;
}

// One press, held or not. A copy: a jump pumps the events, and the presses
// it hears join the queue.
void Act(const kit::MenuPress press) {
    const std::string &key = press.binding;
    if (IsPause(press)) {
        held = !held;
    } else if (key == EscapeKey && held) {
        // Held, the game does not look at the keys: the viewer ends it.
        kit::RequestEnd();
        held = false;
    } else if (key == ".") {
        // Running, the frame about to show is the next one: it is held.
        stepping = held;
        held = true;
    } else if (key == "Comma") {
        const int32_t onScreen = held ? frameCount : frameCount - 1;
        held = true;
        JumpTo(onScreen - 1);
    } else if (key == "[" || key == SlowerButton || key == "]" || key == FasterButton) {
        const bool faster = key == "]" || key == FasterButton;
        speedStep = std::clamp(speedStep + (faster ? 1 : -1), SlowestStep, FastestStep);
    } else if (press.move == kit::MenuMove::Left || press.move == kit::MenuMove::Right) {
        JumpTo(frameCount + (press.move == kit::MenuMove::Right ? JumpFrames : -JumpFrames));
    } else if (key == "Home") {
        JumpTo(1);
    } else if (key == "N") {
        JumpTo(NextMark());
    }
}

// The presses heard, in order, up to a step: the ones after it are for the
// frame it steps to.
void ActOnHeard() {
    size_t taken = 0;
    while (taken < heard.size() && !stepping) {
        Act(kit::MenuPress(heard[taken++]));
    }
    heard.erase(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(taken));
}

bool TakeAskedJump() {
    if (jumpAsked < 0) {
        return false;
    }
    JumpTo(jumpAsked);
    jumpAsked = -1;
    return true;
}

// The frame on the back buffer, labelled, stands in the window.
void ShowHeld() {
    DrawLabel(true);
    kit::ShowInPlaceOfFrame(kit::LastFrame());
    shownFrame = frameCount;
}

// Shows the frame as it stands until P, `.` or the end; the other keys act
// meanwhile, each change drawn afresh. Leaves the frame drawn without its
// label.
void Hold() {
    ShowHeld();
    std::vector<kit::MenuPress> presses;
    while (held && !stepping) {
        if (heard.empty()) {
            if (!kit::ReadMenuPresses(presses)) {
                return;
            }
            heard.insert(heard.end(), presses.begin(), presses.end());
        }
        TellListener();
        const bool jumped = TakeAskedJump();
        if (heard.empty() && !jumped) {
            continue;
        }
        ActOnHeard();
        PlayReplayTo(*watched, frameCount);
        if (held && !stepping) {
            ShowHeld();
        }
    }
}

} // namespace

void StartViewer(const Replay &replay) {
    watched = &replay;
    pauseBindings = PauseBindings();
    kit::SetPressListener(Hear);
}

void NoteFastForward(bool isHeld) {
    fastForward = isHeld;
}

void ViewPlayFrame() {
    if (!marksFound) {
        marksFound = true;
        const int32_t frame = frameCount;
        marks = FindMarks(*watched);
        PlayReplayTo(*watched, frame);
    }
    // This is the frame a step asked for, if any: held from here.
    stepping = false;
    TakeAskedJump();
    ActOnHeard();
    if (held && !stepping) {
        Hold();
    }
    ApplySpeed();
    shownFrame = frameCount;
    DrawLabel(true);
    TellListener();
}

void ViewOtherFrame() {
    kit::ShowOneFrameIn(1);
    kit::ShowEachFrameFor(1);
    DrawLabel(false);
}

int32_t ViewerLength() {
    return watched != nullptr ? RunLength() : 0;
}

bool ViewerMarksFound() {
    return marksFound;
}

bool ViewerHeld() {
    return held;
}

void SetViewerListener(void (*listener)()) {
    viewerListener = listener;
}

const std::vector<ReplayMark> &ViewerMarks() {
    return marks;
}

int32_t ViewerFrame() {
    return shownFrame;
}

void AskViewerJump(int32_t frame) {
    jumpAsked = frame;
}
