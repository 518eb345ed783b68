/*
 * Runs the options as a loop of its own over the game's last frame. OfferOptions stores the
 * settings and hands RunOptions to the kit; from then on each press goes through Handle to the
 * function for the current mode, which changes `screen`, the kit or the settings. Changes are
 * saved as they are made, not on closing. After each batch of presses FollowCode looks for the
 * board's answer, and Redraw paints everything anew if something may have changed. The rules for
 * volumes, drafts and key lists come from options_menu.
 */
#include "options_screen.h"

#include "board_address.h"
#include "board_codes.h"
#include "board_status.h"
#include "kit.h"
#include "options_menu.h"
#include "player_name.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include "page/page_board.h"
#endif

namespace {

// Not owned: it points at the Settings given to OfferOptions, which must live as long as the
// options can be opened. Save and the drawing use it without a null test.
Settings *saved = nullptr;
std::string settingsPath;
// How the codes for other devices are asked of the board, once the sender
// runs.
std::optional<BoardCodeWay> boardCodes;
// What --board and --name chose for this run, if they were given.
std::optional<BoardSettings> commandLineBoard;

// The mode decides what a press means. Handle picks the function by it, and Hint and Value pick
// their texts, so a new mode needs a case in each.
enum class Mode { Browsing, AwaitingPress, EditingName, EditingAddress, EditingCode };

using Clock = std::chrono::steady_clock;
// A board that has not answered for a code in this long is given up on.
constexpr auto CodeWait = std::chrono::seconds(10);

// All that lasts for one opening. RunOptions assigns a new Screen each time, so a field added here
// starts from its initializer again, and a code shown earlier is gone.
struct Screen {
    bool open = false;
    OptionItem cursor = OptionItem::Music;
    Mode mode = Mode::Browsing;
    // A line under the items: why a press did nothing, or what it asks.
    std::string note;
    // A press another action holds, waiting to be pressed again to swap.
    std::string pendingPress;
    kit::Action pendingHolder = kit::ActionUp;
    // The drafts are copies: the settings change only when a draft is kept, so Esc has nothing to
    // undo.
    std::string nameDraft;
    std::string addressDraft;
    std::string codeDraft;
    // A code for another device: asked, and the one shown (a link code
    // until it runs out, a recovery code while the options are open).
    bool codeAsked = false;
    // The kind last asked for, read also while its code is shown, to choose the row and the note.
    // AskForCode empties `code` whenever it sets this, so the two agree.
    BoardCode codeKind = BoardCode::Link;
    Clock::time_point codeAskedAt;
    std::string code;
    Clock::time_point linkUntil;
    // The minutes as last drawn; FollowCode compares with them so that the picture is redrawn when
    // the number changes, not on every pass.
    int64_t linkMinutesShown = 0;
};

Screen screen;

void Save() {
    SaveSettings(settingsPath, *saved);
}

// Sound -----------------------------------------------------------------

void ApplyVolumes() {
    kit::SetSoundVolumes(saved->sound.musicVolume, saved->sound.effectVolume);
    Save();
}

void ToggleMute() {
    // The kit holds the real state. The setting copies what the kit reports afterwards instead of
    // being flipped by itself, so the two cannot drift apart.
    kit::SetMuted(!kit::IsMuted());
    saved->sound.muted = kit::IsMuted();
    Save();
}

// Screen: the kit tells the program's listener, which saves the mode.

void ChangeDisplay(int32_t scaleStep, bool toggleFullScreen) {
    kit::DisplayMode mode = kit::CurrentDisplayMode();
    mode.scale += scaleStep;
    // For two bools != is an exclusive or: true flips full screen, false leaves it, so a step of
    // the scale passes false.
    mode.fullScreen = mode.fullScreen != toggleFullScreen;
    kit::ChangeDisplayMode(mode);
}

// Keys ------------------------------------------------------------------

void ReadKeyLists(KeyLists &lists) {
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        lists[action] = kit::DescribeBinding(static_cast<kit::Action>(action));
    }
}

void UseKeyLists(const KeyLists &lists) {
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        const auto named = static_cast<kit::Action>(action);
        // Only lists that differ from the kit's are bound again, two after a swap. The setting
        // then takes the kit's own description of the binding, not the text handed in.
        if (lists[action] != kit::DescribeBinding(named)) {
            kit::BindAction(named, lists[action].c_str());
            saved->keys.bindings[action] = kit::DescribeBinding(named);
        }
    }
    Save();
}

void UseDefaultKeys() {
    // The reset must come first: the loop reads the defaults back from the kit into the settings.
    kit::ResetBindings();
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        saved->keys.bindings[action] = kit::DescribeBinding(static_cast<kit::Action>(action));
    }
    Save();
    screen.note = "Every key is back on its default.";
}

const char *Label(OptionItem item) {
    // Indexed by OptionItem, so the order must be the enum's. A missing label would still compile:
    // it would shift the later ones and leave a null at the end.
    static const char *const labels[OptionItemCount] = {"Music volume",
                                                        "Effects volume",
                                                        "Sound",
                                                        "Window scale",
                                                        "Full screen",
                                                        "Move up",
                                                        "Move down",
                                                        "Move left",
                                                        "Move right",
                                                        "Fire",
                                                        "Pause",
                                                        "Default keys",
                                                        "Send runs to the board",
                                                        "Name on the board",
                                                        "Board address",
                                                        "Link another device",
                                                        "New recovery code",
                                                        "Use a code",
                                                        "Back"};
    return labels[static_cast<int32_t>(item)];
}

// The press for the action chosen: bound, swapped when pressed again while
// another action holds it.
void BindChosen(const std::string &press) {
    kit::Action action = kit::ActionUp;
    // The result needs no test: Choose enters AwaitingPress only on a key item, and the cursor
    // does not move in that mode.
    KeyItemAction(screen.cursor, action);
    KeyLists lists;
    ReadKeyLists(lists);
    // A reserved key leaves the mode as it is, so the next press is still taken for this action.
    if (IsReservedKey(press)) {
        screen.note = press + " keeps its own job: choose another.";
        return;
    }
    kit::Action holder = kit::ActionUp;
    // Say Fire has "Z" and Pause has "P". The first P on Fire is refused and remembered here; the
    // second matches, and SwapPress gives Fire "P" and Pause "Z". A free key pressed instead is
    // simply bound.
    if (press == screen.pendingPress) {
        SwapPress(lists, action, press, screen.pendingHolder);
    } else if (!BindPress(lists, action, press, holder)) {
        // Another taken key replaces the one waiting, so a swap needs the same key twice with no
        // other taken key between.
        screen.pendingPress = press;
        screen.pendingHolder = holder;
        screen.note = press + " is taken by " + Label(KeyItemOf(holder)) +
                      ": press it again to swap, Esc to keep.";
        return;
    }
    UseKeyLists(lists);
    screen.mode = Mode::Browsing;
    screen.pendingPress.clear();
    screen.note.clear();
}

// The board's name ------------------------------------------------------

// A change to the board kept for the next start, while this run sends as
// the command line chose.
void SayKeptForNextStart() {
    if (commandLineBoard) {
        screen.note = "Kept for the next start: this run goes by the command line.";
    }
}

void KeepName() {
    std::string name = screen.nameDraft;
    // Spaces at the end are cut from a copy. A name of spaces alone becomes empty (npos + 1 is 0)
    // and gets the first note; the draft and the mode stay, so typing can go on.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!IsPlayerName(name)) {
        screen.note = name.empty() ? "A name needs a letter or a digit."
                                   : "A name holds letters, digits, spaces, - _ and . only.";
        return;
    }
    saved->board.name = name;
    Save();
    screen.mode = Mode::Browsing;
    screen.note.clear();
    // Comes after the note is cleared, or its own note would be lost.
    SayKeptForNextStart();
}

// An address kept, or none when emptied; the board there is used from the
// next start, as the sender is started once.
void KeepAddress() {
    const std::string &address = screen.addressDraft;
    // An empty address skips the check, as emptying it is how the board is removed.
    if (!address.empty() && !IsWebAddress(address)) {
        screen.note = "An address starts http:// or https://.";
        return;
    }
    saved->board.url = address;
    Save();
    screen.mode = Mode::Browsing;
    // The address has been saved either way; MayCarryKey only chooses which note is shown.
    screen.note = address.empty() || MayCarryKey(address)
                      ? "Kept: the board there is used from the next start."
                      : KeyRefusalNote;
}

// Codes for another device --------------------------------------------

void AskForCode(BoardCode kind) {
    // Empty until OfferBoardCodes has been called.
    if (!boardCodes) {
        screen.note = "Switch sending on and start again: the board starts with the game.";
        return;
    }
    // The draft goes along with every kind; for Use it holds the eight letters EditCode has just
    // checked.
    boardCodes->ask(kind, screen.codeDraft);
    screen.codeAsked = true;
    screen.codeKind = kind;
    screen.codeAskedAt = Clock::now();
    // An older code must go now, since codeKind has changed and would put it in the wrong row with
    // the wrong note.
    screen.code.clear();
    screen.note = "Asking the board for a code...";
}

// A code used: this game holds the name it brought, kept in the settings
// as the name runs go under.
void UseCodeAnswered(const BoardCodeAnswer &answer) {
    // A refused code leaves the name in the settings as it was.
    if (!answer.made) {
        screen.note = "The code brings nothing: " + answer.reason;
        return;
    }
    saved->board.name = answer.name;
    Save();
    screen.note = "This game now holds " + answer.name + " on the board.";
}

int64_t LinkMinutesLeft() {
    const auto left = screen.linkUntil - Clock::now();
    // Rounded up, so the last minute reads 1 and not 0: 570 seconds give 629 / 60 = 10, 60 give 1,
    // and 0 gives 59 / 60 = 0.
    return (std::chrono::duration_cast<std::chrono::seconds>(left).count() + 59) / 60;
}

// The board's answer taken in, a link code's minutes counted down; true
// when the screen changes.
bool FollowCode() {
    // While an answer is awaited nothing else is followed. Each pass asks once whether it has come
    // and returns at once if not, so the menu stays usable meanwhile.
    if (screen.codeAsked) {
        BoardCodeAnswer answer;
        if (boardCodes->take(answer)) {
            screen.codeAsked = false;
            // A used code brings a name and nothing to show, so this returns before the lines that
            // fill in `code`.
            if (screen.codeKind == BoardCode::Use) {
                UseCodeAnswered(answer);
                return true;
            }
            screen.note = answer.made ? "" : "No code: " + answer.reason;
            screen.code = answer.made ? answer.code : "";
            // The time runs from the answer's arrival, not from the asking. With 10 minutes the
            // line reads 10 at first and 9 once 60 seconds have gone.
            screen.linkUntil = Clock::now() + std::chrono::minutes(answer.minutes);
            screen.linkMinutesShown = answer.minutes;
            return true;
        }
        if (Clock::now() - screen.codeAskedAt > CodeWait) {
            screen.codeAsked = false;
            screen.note = "The board did not answer: no code.";
            return true;
        }
        return false;
    }
    // Nothing to redraw without a code, with a recovery code, which has no countdown, or while a
    // link code's minutes are as drawn.
    if (screen.code.empty() || screen.codeKind != BoardCode::Link ||
        LinkMinutesLeft() == screen.linkMinutesShown) {
        return false;
    }
    screen.linkMinutesShown = LinkMinutesLeft();
    if (screen.linkMinutesShown <= 0) {
        // Emptying the code also ends the countdown: the test above returns early from now on, so
        // this note is set once.
        screen.code.clear();
        screen.note = "The code ran out: choose the item for another.";
    }
    return true;
}

// Presses ---------------------------------------------------------------

void Change(int32_t step) {
    // The step is 1 or -1. The on and off items ignore its direction, so Left and Right both flip
    // them; items not listed here do nothing.
    switch (screen.cursor) {
    case OptionItem::Music:
        saved->sound.musicVolume = SteppedVolume(saved->sound.musicVolume, step);
        ApplyVolumes();
        break;
    case OptionItem::Effects:
        saved->sound.effectVolume = SteppedVolume(saved->sound.effectVolume, step);
        ApplyVolumes();
        break;
    case OptionItem::Mute:
        ToggleMute();
        break;
    case OptionItem::Scale:
        ChangeDisplay(step, false);
        break;
    case OptionItem::FullScreen:
        ChangeDisplay(0, true);
        break;
    case OptionItem::BoardSend:
        saved->board.send = !saved->board.send;
        Save();
        SayKeptForNextStart();
        break;
    default:
        break;
    }
}

void Choose() {
    kit::Action action = kit::ActionUp;
    // Key items are dealt with before the switch, which has no cases for them.
    if (KeyItemAction(screen.cursor, action)) {
        screen.mode = Mode::AwaitingPress;
        // Esc leaves a refused press behind in pendingPress. Without this, pressing that key once
        // for another action would swap it at once.
        screen.pendingPress.clear();
        return;
    }
    switch (screen.cursor) {
    case OptionItem::Mute:
    case OptionItem::FullScreen:
    case OptionItem::BoardSend:
        // Goes the same way as Left and Right, so choosing such an item does the same as changing
        // it.
        Change(1);
        break;
    case OptionItem::DefaultKeys:
        UseDefaultKeys();
        break;
    case OptionItem::BoardName:
        screen.mode = Mode::EditingName;
        screen.nameDraft = saved->board.name;
        break;
    case OptionItem::BoardAddress:
        screen.mode = Mode::EditingAddress;
        screen.addressDraft = saved->board.url;
        break;
    case OptionItem::BoardLink:
        AskForCode(BoardCode::Link);
        break;
    case OptionItem::BoardRecovery:
        AskForCode(BoardCode::Recovery);
        break;
    case OptionItem::BoardUseCode:
        screen.mode = Mode::EditingCode;
        // Starts empty, unlike the name and the address, which start from what the settings hold.
        screen.codeDraft.clear();
        break;
    case OptionItem::Back:
        screen.open = false;
        break;
    default:
        break;
    }
}

void Browse(const kit::MenuPress &press) {
    if (press.move != kit::MenuMove::None) {
        // Cleared before the move is carried out, as the move may set a note of its own, as
        // Default keys does.
        screen.note.clear();
    }
    switch (press.move) {
    case kit::MenuMove::Close:
        screen.open = false;
        break;
    case kit::MenuMove::Up:
        screen.cursor = NextItem(screen.cursor, -1);
        break;
    case kit::MenuMove::Down:
        screen.cursor = NextItem(screen.cursor, 1);
        break;
    case kit::MenuMove::Left:
        Change(-1);
        break;
    case kit::MenuMove::Right:
        Change(1);
        break;
    case kit::MenuMove::Choose:
        Choose();
        break;
    default:
        // M is looked at only when the press carries none of the moves above.
        if (press.binding == "M") {
            ToggleMute();
        }
        break;
    }
}

void AwaitPress(const kit::MenuPress &press) {
    // Tested before the binding, so that Esc cancels and is not bound itself.
    if (press.move == kit::MenuMove::Close) {
        screen.mode = Mode::Browsing;
        screen.note.clear();
    } else if (!press.binding.empty()) {
        // The press is not empty here, which BindChosen needs: an empty one would equal a
        // pendingPress that holds nothing and start a swap.
        BindChosen(press.binding);
    }
}

// Typed on the keyboard; or with a joypad, up and down change the last
// letter, right adds one, left takes one away, the south button keeps it.
void EditName(const kit::MenuPress &press) {
    // Z selects too while browsing, so the Choose move counts here only when it comes from a
    // joypad button; a Z meant for the name must not end the typing.
    const bool button = press.binding.rfind("button ", 0) == 0;
    std::string &draft = screen.nameDraft;
    // Text comes first: a press that carries any is taken as typing, whatever move it also stands
    // for.
    if (!press.text.empty()) {
        draft = NameWithTyped(draft, press.text);
    } else if (press.move == kit::MenuMove::Close) {
        screen.mode = Mode::Browsing;
        screen.note.clear();
    } else if (press.binding == "Return" || press.binding == "Keypad Enter" ||
               (button && press.move == kit::MenuMove::Choose)) {
        KeepName();
    } else if (press.binding == "Backspace" || press.move == kit::MenuMove::Left) {
        if (!draft.empty()) {
            draft.pop_back();
        }
    } else if (press.move == kit::MenuMove::Up || press.move == kit::MenuMove::Down) {
        draft = NameWithLetterStepped(draft, press.move == kit::MenuMove::Up ? 1 : -1);
    } else if (press.move == kit::MenuMove::Right) {
        // Added through NameWithTyped so that the limit of 24 holds for the joypad too.
        draft = NameWithTyped(draft, "A");
    }
}

// A link code from another device, typed on the keyboard or made letter by
// letter on a joypad as a name is; Enter (or the south button) uses it.
void EditCode(const kit::MenuPress &press) {
    const bool button = press.binding.rfind("button ", 0) == 0;
    std::string &draft = screen.codeDraft;
    if (!press.text.empty()) {
        draft = CodeWithTyped(draft, press.text);
    } else if (press.move == kit::MenuMove::Close) {
        screen.mode = Mode::Browsing;
        screen.note.clear();
    } else if (press.binding == "Return" || press.binding == "Keypad Enter" ||
               (button && press.move == kit::MenuMove::Choose)) {
        // The same 8 as LinkCodeLength in options_menu.cpp, where CodeWithTyped stops; change both
        // together. A shorter draft is kept for more typing.
        if (draft.size() != 8) {
            screen.note = "A link code is 8 letters, as WDJB-MJHT.";
            return;
        }
        screen.mode = Mode::Browsing;
        AskForCode(BoardCode::Use);
    } else if (press.binding == "Backspace" || press.move == kit::MenuMove::Left) {
        if (!draft.empty()) {
            draft.pop_back();
        }
    } else if (press.move == kit::MenuMove::Up || press.move == kit::MenuMove::Down) {
        draft = CodeWithLetterStepped(draft, press.move == kit::MenuMove::Up ? 1 : -1);
    } else if (press.move == kit::MenuMove::Right) {
        // "B" is the first of the code's letters. The "A" used for names is not among them and
        // would be dropped.
        draft = CodeWithTyped(draft, "B");
    }
}

// Typed on the keyboard (an address is no joypad's to spell).
void EditAddress(const kit::MenuPress &press) {
    std::string &draft = screen.addressDraft;
    if (!press.text.empty()) {
        draft = AddressWithTyped(draft, press.text);
    } else if (press.move == kit::MenuMove::Close) {
        screen.mode = Mode::Browsing;
        screen.note.clear();
    } else if (press.binding == "Return" || press.binding == "Keypad Enter") {
        KeepAddress();
    } else if (press.binding == "Backspace" && !draft.empty()) {
        // Only Backspace deletes here; the arrows do nothing to an address.
        draft.pop_back();
    }
}

void Handle(const kit::MenuPress &press) {
    // The mode is read anew for each press, so one that opens an editor sends the rest of its
    // batch there.
    switch (screen.mode) {
    case Mode::Browsing:
        Browse(press);
        break;
    case Mode::AwaitingPress:
        AwaitPress(press);
        break;
    case Mode::EditingName:
        EditName(press);
        break;
    case Mode::EditingAddress:
        EditAddress(press);
        break;
    case Mode::EditingCode:
        EditCode(press);
        break;
    }
}

// Drawing ---------------------------------------------------------------

constexpr uint32_t White = 0xFFFFFFu;
constexpr uint32_t Grey = 0x9A9A9Au;
constexpr uint32_t Yellow = 0xFFE040u;
constexpr uint32_t CursorBar = 0x28407Cu;

constexpr int32_t TitleSize = 24;
constexpr int32_t TextSize = 16;
constexpr int32_t PanelLeft = 24;
constexpr int32_t PanelRight = 616;
constexpr int32_t PanelTop = 12;
constexpr int32_t PanelBottom = 470;
constexpr int32_t LabelX = 56;
constexpr int32_t ValueX = 300;
constexpr int32_t FirstRowY = 56;
constexpr int32_t RowHeight = 19;
// Room is kept for all 19 items even where some are not offered: 56 + 19 * 19 + 6 = 423, and the
// hint at 442. That leaves 28 to the panel's bottom, of which one more item takes 19.
constexpr int32_t NoteY = FirstRowY + OptionItemCount * RowHeight + 6;
constexpr int32_t HintY = NoteY + RowHeight;

// The whole screen, row by row. Fill and Darken write into it without clipping, so their callers
// must stay within the screen's size.
uint32_t picture[ScreenWidth * ScreenHeight];

uint32_t Dimmed(uint32_t pixel) {
    // Halves all three colours at once; the mask removes the bit each one shifts into its
    // neighbour. 0xFF8040 shifts to 0x7FC020 and is masked to 0x7F4020.
    return (pixel >> 1) & 0x7F7F7Fu;
}

// Right and bottom are not included.
void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
    for (int32_t y = top; y < bottom; ++y) {
        std::fill(picture + y * ScreenWidth + left, picture + y * ScreenWidth + right, pixel);
    }
}

void Darken(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    for (int32_t y = top; y < bottom; ++y) {
        for (int32_t x = left; x < right; ++x) {
            // Dimmed twice is a quarter; on a frame Redraw has already halved, the panel ends at
            // an eighth.
            picture[y * ScreenWidth + x] = Dimmed(Dimmed(picture[y * ScreenWidth + x]));
        }
    }
}

void Text(int32_t x, int32_t y, const std::string &text, uint32_t pixel) {
    kit::DrawTextOnto(picture, x, y, TextSize, text.c_str(), pixel);
}

const char *OnOff(bool on) {
    return on ? "on" : "off";
}

// A value as wide as the panel has room for: a long address keeps its end.
std::string Fitted(const std::string &value) {
    constexpr size_t Widest = 38;
    // The last 35 characters after "..." make 38 again.
    return value.size() <= Widest ? value : "..." + value.substr(value.size() - (Widest - 3));
}

// The item of the code asked or shown.
OptionItem CodeItem() {
    return screen.codeKind == BoardCode::Link       ? OptionItem::BoardLink
           : screen.codeKind == BoardCode::Recovery ? OptionItem::BoardRecovery
                                                    : OptionItem::BoardUseCode;
}

std::string OrNone(const std::string &value) {
    return value.empty() ? "(none)" : value;
}

// What the settings keep, or what the command line chose for this run
// (empty: nothing) where it differs.
std::string InForce(const std::string &kept, const std::string &chosen) {
    // Kept "off" and chosen "on" give "on (this run)"; when both are the same, the kept value
    // stands alone.
    return chosen.empty() || chosen == kept ? kept : chosen + " (this run)";
}

std::string Volume(int32_t volume) {
    return "<  " + std::to_string(volume) + "  >";
}

// The page sends to the board it came from, never to the address in the
// settings.
std::string BoardAddress() {
#if defined(__EMSCRIPTEN__)
    const std::string board = ServingBoard();
    return board.empty() ? "(none: no board serves this page)" : board;
#else
    if (screen.mode == Mode::EditingAddress) {
        // Fitted keeps the end, so the "_" that marks where typing goes on stays in view.
        return Fitted(screen.addressDraft + "_");
    }
    return Fitted(
        InForce(OrNone(saved->board.url), commandLineBoard ? commandLineBoard->url : ""));
#endif
}

std::string Value(OptionItem item) {
    const kit::DisplayMode display = kit::CurrentDisplayMode();
    kit::Action action = kit::ActionUp;
    if (KeyItemAction(item, action)) {
        // Only the cursor's row asks for a press; the other key items go on showing their
        // bindings.
        if (screen.mode == Mode::AwaitingPress && item == screen.cursor) {
            return "press a key or button...";
        }
        return kit::DescribeBinding(action);
    }
    switch (item) {
    case OptionItem::Music:
        return Volume(saved->sound.musicVolume);
    case OptionItem::Effects:
        return Volume(saved->sound.effectVolume);
    case OptionItem::Mute:
        return kit::IsMuted() ? "muted (M)" : "on (M)";
    case OptionItem::Scale:
        return "<  " + std::to_string(display.scale) + " x  >";
    case OptionItem::FullScreen:
        return OnOff(display.fullScreen);
    case OptionItem::BoardSend:
        // A bool cannot be left empty, so any board from the command line counts as having chosen
        // here, and "off" can differ as well as "on".
        return InForce(OnOff(saved->board.send),
                       commandLineBoard ? OnOff(commandLineBoard->send) : "");
    case OptionItem::BoardName:
        if (screen.mode == Mode::EditingName) {
            return screen.nameDraft + "_";
        }
        return Fitted(
            InForce(OrNone(saved->board.name), commandLineBoard ? commandLineBoard->name : ""));
    case OptionItem::BoardUseCode:
        if (screen.mode == Mode::EditingCode) {
            return ShownCode(screen.codeDraft) + "_";
        }
        [[fallthrough]];
    case OptionItem::BoardLink:
    case OptionItem::BoardRecovery:
        // The code itself is not given here: Redraw draws it in the space this empty value leaves.
        return screen.codeAsked && item == CodeItem() ? "asking the board..." : "";
    case OptionItem::BoardAddress:
        return BoardAddress();
    default:
        return "";
    }
}

const char *Hint() {
    switch (screen.mode) {
    case Mode::AwaitingPress:
        return "Press the new key or joypad button.   Esc: keep the old one";
    case Mode::EditingName:
        return "Type it (joypad: Up, Down, Right)   Enter: keep   Esc: cancel";
    case Mode::EditingAddress:
        return "Type it   Enter: keep (empty: none)   Esc: cancel";
    case Mode::EditingCode:
        return "Type it (joypad: Up, Down, Right)   Enter: use   Esc: cancel";
    default:
        return "Arrows: move and change   Z, Enter: select   Esc, F1: close";
    }
}

// Under the items while nothing else is said: why the board switched on
// gets nothing, or what the board last said, cut to the panel's width.
std::string BoardNote() {
#if defined(__EMSCRIPTEN__)
    // Where the board plays this page, to open it elsewhere.
    const std::string page = PageAddressOnBoard();
    return page.empty() ? "" : "Played at " + page;
#else
    const BoardSettings &board = saved->board;
    // Comes before the board's status, so the reason is shown in its place.
    if (board.send && !board.url.empty() && !MayCarryKey(board.url)) {
        return KeyRefusalNote;
    }
    constexpr size_t LongestNote = 62;
    const std::string status = BoardStatus();
    return status.size() <= LongestNote ? status : status.substr(0, LongestNote - 3) + "...";
#endif
}

// The board in force: the command line's for this run, else the settings'.
std::string BoardInForce() {
    return commandLineBoard && !commandLineBoard->url.empty() ? commandLineBoard->url
                                                              : saved->board.url;
}

// While a code is shown: where to type a link code and how long it lasts;
// that a recovery code replaces the old one.
std::string CodeNote() {
    if (screen.codeKind == BoardCode::Recovery) {
        return "Write it down: it replaces the old one, shown only now.";
    }
    return "Type it on the other device at " + Fitted(BoardInForce()) + ", " +
           std::to_string(screen.linkMinutesShown) + " min";
}

void Redraw() {
    // Each drawing starts from the game's frame again, not from the last picture, so the dimming
    // does not add up and old text leaves no trace.
    const uint32_t *frame = kit::LastFrame();
    for (int32_t i = 0; i < ScreenWidth * ScreenHeight; ++i) {
        picture[i] = Dimmed(frame[i]);
    }
    Darken(PanelLeft, PanelTop, PanelRight, PanelBottom);
    kit::DrawTextOnto(picture, LabelX, PanelTop + 6, TitleSize, "OPTIONS", White);
    int32_t row = 0;
    for (int32_t index = 0; index < OptionItemCount; ++index) {
        const auto item = static_cast<OptionItem>(index);
        if (!IsItemOffered(item)) {
            continue;
        }
        // Counts only the rows shown, so items not offered leave no gap.
        const int32_t y = FirstRowY + row++ * RowHeight;
        const bool current = item == screen.cursor;
        if (current) {
            // From y - 3 to y + 16 is 19, one row's height, so the bar ends where the next row's
            // would begin.
            Fill(PanelLeft + 16, y - 3, PanelRight - 16, y + RowHeight - 3, CursorBar);
        }
#if defined(__EMSCRIPTEN__)
        const uint32_t colour = item == OptionItem::BoardAddress ? Grey : current ? Yellow : White;
#else
        const uint32_t colour = current ? Yellow : White;
#endif
        Text(LabelX, y, Label(item), colour);
        Text(ValueX, y, Value(item), colour);
    }
    if (!screen.code.empty()) {
        // Uses the item's own number as its row, which holds only while every item above it is
        // shown. Link another device is item 15, at 56 + 15 * 19 = 341.
        const int32_t y = FirstRowY + static_cast<int32_t>(CodeItem()) * RowHeight;
        // A link code large, to be read across a room and typed on a phone;
        // a recovery code, five groups, as wide as the row has room for.
        if (screen.codeKind == BoardCode::Link) {
            kit::DrawTextOnto(picture, ValueX, y - 4, TitleSize, screen.code.c_str(), Yellow);
        } else {
            Text(ValueX, y, screen.code, Yellow);
        }
    }
    // What was just said comes first, then the code's note, then the board's; as a move clears
    // screen.note, the code's note comes back with the next one.
    const std::string note = !screen.note.empty()   ? screen.note
                             : !screen.code.empty() ? CodeNote()
                                                    : BoardNote();
    Text(LabelX, NoteY, note, Yellow);
    Text(LabelX, HintY, Hint(), Grey);
    kit::ShowInPlaceOfFrame(picture);
}

void RunOptions() {
    screen = Screen{};
    screen.open = true;
    // Drawn once before the loop, which otherwise draws only after a press or a change.
    Redraw();
    std::vector<kit::MenuPress> presses;
    while (screen.open && kit::ReadMenuPresses(presses)) {
        for (const kit::MenuPress &press : presses) {
            // A batch may go on after the press that closed the options; the rest of it is
            // dropped.
            if (screen.open) {
                Handle(press);
            }
        }
        // FollowCode must stand first: behind the other test, || would skip it on passes with
        // presses, and the answer or the countdown would wait. Nothing is drawn once the options
        // are closed.
        if ((FollowCode() || !presses.empty()) && screen.open) {
            Redraw();
        }
    }
}

} // namespace

void OfferBoardCodes(BoardCodeWay way) {
    // Until this is called, asking for a code only writes a note.
    boardCodes = way;
}

void ShowBoardOfCommandLine(const BoardSettings &board) {
    // A copy for showing what is in force; `saved` is not changed by it.
    commandLineBoard = board;
}

void OfferOptions(Settings &savedSettings, const std::string &path) {
    // Set before the hook is handed over, as RunOptions reads both. The settings are held by
    // address, the path is copied.
    saved = &savedSettings;
    settingsPath = path;
    kit::SetOptionsHook(RunOptions);
}
