// The known settings: one entry each.
#include "kit_setup.h"
#include "player_name.h"
#include "settings.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Beyond any screen there is: a larger scale is a mistake.
constexpr long LargestScale = 16;

constexpr long LoudestVolume = 100;

// Writes `number` only on success. The first character must be a digit because strtol alone would
// accept leading blanks and a sign: "+5" and "-0" are refused, while "007" reads as 7. Three
// characters are enough for the largest limit, 100.
bool ReadWholeNumber(const std::string &text, long low, long high, int32_t &number) {
    if (text.empty() || text.size() > 3 || text[0] < '0' || text[0] > '9') {
        return false;
    }
    char *end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character that is no digit, so "5x" leaves `end` on the x and is
    // refused, as is "1.5".
    if (errno != 0 || *end != '\0' || value < low || value > high) {
        return false;
    }
    number = static_cast<int32_t>(value);
    return true;
}

// Exact spellings only: "True", "yes" or an empty value is refused and leaves `value` as it was.
bool ReadYesNo(const std::string &text, bool &value) {
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        return false;
    }
    return true;
}

// Must stay a spelling that ReadYesNo accepts, or a saved file would not read back.
std::string YesNo(bool value) {
    return value ? "true" : "false";
}

// Scale and full screen go to the kit together, so both display entries name this one function and
// ApplySettings, which skips repeats, calls it once.
void ApplyDisplay(const Settings &settings) {
    kit::ChooseDisplayMode({settings.display.scale, settings.display.fullScreen});
}

void ApplySound(const Settings &settings) {
    kit::SetSoundVolumes(settings.sound.musicVolume, settings.sound.effectVolume);
    kit::SetMuted(settings.sound.muted);
}

bool ReadVolume(const std::string &text, int32_t &volume) {
    return ReadWholeNumber(text, 0, LoudestVolume, volume);
}

// Any list reads: the kit skips, with a note, each key in it that it does not
// know, and an action left with none keeps its default keys.
template <kit::Action action> bool ReadKeys(Settings &settings, const std::string &value) {
    // Kept as written, so the file gets the player's own text back; an empty value means the
    // default keys.
    settings.keys.bindings[action] = value;
    return true;
}

// Empty for an action without keys of its own, and FormatSettings then adds no line for it.
template <kit::Action action> std::string WriteKeys(const Settings &settings) {
    return settings.keys.bindings[action];
}

void ApplyKeys(const Settings &settings) {
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        const std::string &keys = settings.keys.bindings[action];
        // Binding nothing here is what leaves the kit's default keys in place.
        if (!keys.empty()) {
            kit::BindAction(static_cast<kit::Action>(action), keys.c_str());
        }
    }
}

// An entry holds plain function pointers, which cannot carry an action along, so the action is a
// template argument and each one gets its own read and write functions. ApplyKeys is shared: one
// call binds the keys of all actions.
template <kit::Action action> SettingEntry KeysEntry() {
    return {"keys",           kit::ActionName(action), "a list of keys",
            ReadKeys<action>, WriteKeys<action>,       ApplyKeys};
}

// The board is started from the settings by the program itself, after the
// kit: nothing of it is the kit's.
void ApplyBoard(const Settings &) {}

// A player who never chose a board gets no [board] section in the file.
std::string WriteBoardSend(const Settings &settings) {
    // With an address or a name chosen, sending switched off is written out as "false"; with all
    // three at their defaults the text is empty and no line is added.
    const BoardSettings &board = settings.board;
    return board.send || !board.url.empty() || !board.name.empty() ? YesNo(board.send) : "";
}

bool ReadBoardUrl(Settings &settings, const std::string &value) {
    // An empty value is refused here as well, so "url =" gets a note and the address read before
    // it stays.
    if (!IsWebAddress(value)) {
        return false;
    }
    settings.board.url = value;
    return true;
}

bool ReadBoardName(Settings &settings, const std::string &value) {
    if (!IsPlayerName(value)) {
        return false;
    }
    settings.board.name = value;
    return true;
}

} // namespace

bool IsWebAddress(const std::string &text) {
    // rfind with position 0 can match only at the very start, so this tests the prefix without
    // searching the rest. The prefix must be in lower case.
    const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
    return web && text.find_first_of(" \t\"") == std::string::npos;
}

// 0, the desktop's own scale, is not accepted as text: it is what remains when no scale is given.
bool ReadScale(const std::string &text, int32_t &scale) {
    return ReadWholeNumber(text, 1, LargestScale, scale);
}

// Built at the first call and never changed afterwards, so pointers to its entries, such as
// FindSetting returns, stay good. Sections and names are compared exactly with the file's text, so
// renaming one makes existing lines unknown. Entries of one section stand together here, and new
// lines are added to a file in this order.
const std::vector<SettingEntry> &KnownSettings() {
    static const std::vector<SettingEntry> table = {
        {"display", "scale", "a whole number from 1 to 16",
         [](Settings &s, const std::string &value) { return ReadScale(value, s.display.scale); },
         [](const Settings &s) {
             // Only a chosen scale is written, since ReadScale would refuse a 0 when the file is
             // next read.
             return s.display.scale > 0 ? std::to_string(s.display.scale) : std::string();
         },
         ApplyDisplay},
        {"display", "fullscreen", "true or false",
         [](Settings &s, const std::string &value) {
             return ReadYesNo(value, s.display.fullScreen);
         },
         [](const Settings &s) { return YesNo(s.display.fullScreen); }, ApplyDisplay},
        {"sound", "music", "a whole number from 0 to 100",
         [](Settings &s, const std::string &value) {
             return ReadVolume(value, s.sound.musicVolume);
         },
         [](const Settings &s) { return std::to_string(s.sound.musicVolume); }, ApplySound},
        {"sound", "effects", "a whole number from 0 to 100",
         [](Settings &s, const std::string &value) {
             return ReadVolume(value, s.sound.effectVolume);
         },
         [](const Settings &s) { return std::to_string(s.sound.effectVolume); }, ApplySound},
        {"sound", "mute", "true or false",
         [](Settings &s, const std::string &value) { return ReadYesNo(value, s.sound.muted); },
         [](const Settings &s) { return YesNo(s.sound.muted); }, ApplySound},
        KeysEntry<kit::ActionUp>(),
        KeysEntry<kit::ActionDown>(),
        KeysEntry<kit::ActionLeft>(),
        KeysEntry<kit::ActionRight>(),
        KeysEntry<kit::ActionFire>(),
        KeysEntry<kit::ActionPause>(),
        {"board", "send", "true or false",
         [](Settings &s, const std::string &value) { return ReadYesNo(value, s.board.send); },
         WriteBoardSend, ApplyBoard},
        {"board", "url", "an http:// or https:// address", ReadBoardUrl,
         [](const Settings &s) { return s.board.url; }, ApplyBoard},
        {"board", "name", "1 to 24 letters, digits, spaces, '-', '_' or '.'", ReadBoardName,
         [](const Settings &s) { return s.board.name; }, ApplyBoard},
    };
    return table;
}
