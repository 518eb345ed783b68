// Which keys and joypad buttons stand for each action, read from lists as the
// settings file writes them.
#include "sdl/key_bindings.h"

#include "core/kit_core.h"
#include "kit.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_stdinc.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

using kit::Binding;
using kit::MaxBoundButtons;
using kit::MaxBoundKeys;

// SDL numbers a joystick's buttons from 0; no pad has more than this.
constexpr int32_t HighestButton = 63;

constexpr const char *ActionNames[kit::ActionCount] = {"up",    "down", "left",
                                                       "right", "fire", "pause"};
// The pad bit each action sets; pause is no pad bit, the kit itself pauses.
constexpr int32_t ActionBits[kit::ActionCount] = {PadUp, PadDown, PadLeft, PadRight, PadFire, 0};

// The arrows and the keypad, Z and the first button, P and the controller's Start.
constexpr std::array<Binding, kit::ActionCount> Defaults = {{
    {2, {SDLK_UP, SDLK_KP_8}, 0, {}},
    {2, {SDLK_DOWN, SDLK_KP_2}, 0, {}},
    {2, {SDLK_LEFT, SDLK_KP_4}, 0, {}},
    {2, {SDLK_RIGHT, SDLK_KP_6}, 0, {}},
    {1, {SDLK_z}, 1, {0}},
    {1, {SDLK_p}, 1, {SDL_CONTROLLER_BUTTON_START}},
}};

std::array<Binding, kit::ActionCount> bindings = Defaults;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || (text[word.size()] != ' ' && text[word.size()] != '\t')) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if ((text[i] | 0x20) != word[i]) {
            return false;
        }
    }
    return true;
}

// "button 3" or "button start" (a game controller's name for its button);
// -1 when it names no button.
int32_t ButtonNamed(std::string_view item) {
    const std::string name(Trimmed(item.substr(sizeof "button" - 1)));
    char *end = nullptr;
    const long number = strtol(name.c_str(), &end, 10);
    if (!name.empty() && name[0] >= '0' && name[0] <= '9' && *end == '\0') {
        return number <= HighestButton ? static_cast<int32_t>(number) : -1;
    }
    return SDL_GameControllerGetButtonFromString(name.c_str());
}

// The comma separates a list's keys, so the comma key goes by its name.
constexpr const char *CommaName = "Comma";

SDL_Keycode KeyNamed(const std::string &name) {
    if (SDL_strcasecmp(name.c_str(), CommaName) == 0) {
        return SDLK_COMMA;
    }
    return SDL_GetKeyFromName(name.c_str());
}

} // namespace

std::string kit::KeyName(SDL_Keycode key) {
    return key == SDLK_COMMA ? CommaName : SDL_GetKeyName(key);
}

const char *kit::ActionName(Action action) {
    return ActionNames[action];
}

void kit::BindAction(Action action, const char *list) {
    Binding parsed{};
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string item(Trimmed(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (item.empty()) {
            continue;
        }
        if (StartsWithWord(item, "button")) {
            const int32_t button = ButtonNamed(item);
            if (button < 0) {
                ReportFailure("no joypad %.60s for %s: skipped", item.c_str(), ActionName(action));
            } else if (parsed.buttonCount == MaxBoundButtons) {
                ReportFailure("more than %d buttons for %s: %.60s skipped", MaxBoundButtons,
                              ActionName(action), item.c_str());
            } else {
                parsed.buttons[parsed.buttonCount++] = button;
            }
            continue;
        }
        const SDL_Keycode key = KeyNamed(item);
        if (key == SDLK_UNKNOWN) {
            ReportFailure("no key named \"%.60s\" for %s: skipped", item.c_str(),
                          ActionName(action));
        } else if (parsed.keyCount == MaxBoundKeys) {
            ReportFailure("more than %d keys for %s: %.60s skipped", MaxBoundKeys,
                          ActionName(action), item.c_str());
        } else {
            parsed.keys[parsed.keyCount++] = key;
        }
    }
    bindings[action] = parsed.keyCount + parsed.buttonCount > 0 ? parsed : Defaults[action];
}

std::string kit::DescribeBinding(Action action) {
    const Binding &binding = bindings[action];
    std::string text;
    for (int32_t i = 0; i < binding.keyCount; ++i) {
        text += (text.empty() ? "" : ", ") + KeyName(binding.keys[i]);
    }
    for (int32_t i = 0; i < binding.buttonCount; ++i) {
        text += (text.empty() ? "button " : ", button ") + std::to_string(binding.buttons[i]);
    }
    return text;
}

void kit::ResetBindings() {
    bindings = Defaults;
}

const Binding &kit::BindingOf(Action action) {
    return bindings[action];
}

int32_t kit::PadBitOf(Action action) {
    return ActionBits[action];
}
