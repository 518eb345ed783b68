// The page's touch controls press the keys bound to each action, so that a
// player who rebound fire or the moves in the options plays by touch all the
// same. The page's script never calls into the game, so the kit tells it the
// keys, as the keyboard's positions (SDL's scancodes), whenever they change.
#include "touch_keys.h"

#include "sdl/key_bindings.h"

#include <SDL_keyboard.h>
#include <emscripten.h>

namespace {

// Scancodes the page was last told, in the order of the actions.
int32_t told[kit::ActionCount] = {};

// clang-format off
EM_JS(void, TellPageTouchKeys, (const int32_t *scancodes, int count), {
    Module['zekuTouchScancodes'] = Array.from(HEAP32.subarray(scancodes >> 2, (scancodes >> 2) + count));
});
// clang-format on

// The first of the action's keys that stands on the keyboard; 0 for none.
int32_t ScancodeOf(kit::Action action) {
    const kit::Binding &binding = kit::BindingOf(action);
    for (int32_t i = 0; i < binding.keyCount; ++i) {
        const SDL_Scancode position = SDL_GetScancodeFromKey(binding.keys[i]);
        if (position != SDL_SCANCODE_UNKNOWN) {
            return position;
        }
    }
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace

void sdlkit::TellPageBoundKeys() {
    int32_t now[kit::ActionCount];
    bool changed = false;
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        now[action] = ScancodeOf(static_cast<kit::Action>(action));
        changed = changed || now[action] != told[action];
    }
    if (changed) {
        for (int32_t action = 0; action < kit::ActionCount; ++action) {
            told[action] = now[action];
        }
        TellPageTouchKeys(told, kit::ActionCount);
    }
}
