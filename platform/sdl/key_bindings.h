// The keys and joypad buttons bound to each action, as the backend reads
// them. Keys are key codes (the names printed on the keys); the window backend
// finds them on the keyboard through its layout.
#pragma once

#include "kit_setup.h"

#include <SDL_keycode.h>

#include <cstdint>
#include <string>

namespace kit {

constexpr int32_t MaxBoundKeys = 8;
constexpr int32_t MaxBoundButtons = 8;

struct Binding {
    int32_t keyCount;
    SDL_Keycode keys[MaxBoundKeys];
    int32_t buttonCount;
    int32_t buttons[MaxBoundButtons]; // numbered as SDL's game controller's
};

const Binding &BindingOf(Action action);

// The pad bit the action sets; 0 for pause, which the kit handles itself.
int32_t PadBitOf(Action action);

// The key's name as BindAction reads it ("Z", "Left Shift", "Comma").
std::string KeyName(SDL_Keycode key);

} // namespace kit
