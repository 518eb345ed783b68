// The options' rules, apart from the window: the items and the cursor's way
// through them, the volume steps, the letters of a name, and binding a press
// to an action with swapping.
#pragma once

#include "kit_setup.h"

#include <cstdint>
#include <string>

enum class OptionItem : int32_t {
    Music,
    Effects,
    Mute,
    Scale,
    FullScreen,
    KeyUp,
    KeyDown,
    KeyLeft,
    KeyRight,
    KeyFire,
    KeyPause,
    DefaultKeys,
    BoardSend,
    BoardName,
    BoardAddress,
    BoardLink,
    BoardRecovery,
    BoardUseCode,
    Back,
};
constexpr int32_t OptionItemCount = 19;

// Whether this build shows the item: the page has no window of its own to
// scale or to make full screen, and links to names and codes on the board's
// own page.
bool IsItemOffered(OptionItem item);

// The item `step` items away (1 down, -1 up), round the list. In the
// browser the board's address is shown, never chosen (the page sends to the
// board it came from): the cursor passes over it there, as over the items
// not offered.
OptionItem NextItem(OptionItem from, int32_t step);

// The action a key item binds; false for the other items.
bool KeyItemAction(OptionItem item, kit::Action &action);
// The key item of the action.
OptionItem KeyItemOf(kit::Action action);

// A volume one step louder (1) or softer (-1): steps of 10, from 0 to 100; a
// volume between steps goes to the next step that way.
int32_t SteppedVolume(int32_t volume, int32_t step);

// The name with typed text added: only the characters a name may hold, at
// most 24 of them.
std::string NameWithTyped(const std::string &name, const std::string &typed);
// The board's address with typed text added: printable characters without
// spaces, at most 200 of them.
std::string AddressWithTyped(const std::string &address, const std::string &typed);
// A link code's letters with typed text added: the code's own letters (in
// either case; the dash and spaces between its groups dropped), 8 at most.
std::string CodeWithTyped(const std::string &code, const std::string &typed);
// Its last letter changed through the code's letters, for a joypad, as a
// name's is; an empty code gets the first.
std::string CodeWithLetterStepped(const std::string &code, int32_t step);
// "WDJBMJHT" shown as "WDJB-MJHT"; a part as far as it goes.
std::string ShownCode(const std::string &letters);

// The last letter of the name changed through the characters a name may
// hold, for a joypad: 1 the next, -1 the one before; an empty name gets "A".
std::string NameWithLetterStepped(const std::string &name, int32_t step);

// Each action's keys and buttons as BindAction reads them ("Z, button 0").
using KeyLists = std::string[kit::ActionCount];

// Binds a press ("X", "button 2") to the action in place of its first key
// (or its first button): true when done, or when the action has it already.
// False when another action has it: `holder` says which, and nothing changes.
bool BindPress(KeyLists &lists, kit::Action action, const std::string &press, kit::Action &holder);
// Binds the press to the action as BindPress does, and gives the holder the
// key (or button) the action had in its place.
void SwapPress(KeyLists &lists, kit::Action action, const std::string &press, kit::Action holder);

// Keys that keep their own job everywhere and cannot be bound: the sound's M
// and F9 to F12. (Escape, F1 and Back close what is open.)
bool IsReservedKey(const std::string &press);
