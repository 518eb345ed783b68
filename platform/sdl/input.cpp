// Keyboard and joypad 1, read as levels when the game asks. Bound keys are
// found on the keyboard through its layout at every reading, so that Z is the
// key labelled Z whatever the layout, and stays so if it changes.
#include "kit.h"
#include "kit_setup.h"
#include "sdl/key_bindings.h"
#include "sdl/sdl_backend.h"

#include <algorithm>

namespace {

struct KeyBit {
    SDL_Scancode key;
    int32_t bit;
};

// The keys that always read as the same pad bits, by position like the
// game's codes. Directions and fire come from the bindings.
constexpr KeyBit PadKeys[] = {
    {SDL_SCANCODE_X, PadX}, {SDL_SCANCODE_C, PadC},           {SDL_SCANCODE_A, PadA},
    {SDL_SCANCODE_S, PadS}, {SDL_SCANCODE_D, PadD},           {SDL_SCANCODE_Q, PadQ},
    {SDL_SCANCODE_W, PadW}, {SDL_SCANCODE_ESCAPE, PadEscape}, {SDL_SCANCODE_SPACE, PadSpace},
};

struct ScanCode {
    int32_t pcCode;
    SDL_Scancode key;
};

// PC keyboard scan codes, numbered as IsKeyDown takes them, for the keys the
// pad reads.
constexpr ScanCode KeyCodes[] = {
    {0x01, SDL_SCANCODE_ESCAPE}, {0x10, SDL_SCANCODE_Q},     {0x11, SDL_SCANCODE_W},
    {0x1E, SDL_SCANCODE_A},      {0x1F, SDL_SCANCODE_S},     {0x20, SDL_SCANCODE_D},
    {0x2C, SDL_SCANCODE_Z},      {0x2D, SDL_SCANCODE_X},     {0x2E, SDL_SCANCODE_C},
    {0x39, SDL_SCANCODE_SPACE},  {0x48, SDL_SCANCODE_KP_8},  {0x4B, SDL_SCANCODE_KP_4},
    {0x4D, SDL_SCANCODE_KP_6},   {0x50, SDL_SCANCODE_KP_2},  {0xC8, SDL_SCANCODE_UP},
    {0xCB, SDL_SCANCODE_LEFT},   {0xCD, SDL_SCANCODE_RIGHT}, {0xD0, SDL_SCANCODE_DOWN},
};

// An axis counts beyond a quarter of its travel from the centre.
constexpr int32_t AxisDeadZone = 32768 / 4;

// Button n of the pad sets PadFire << n, except that PadFire itself comes from
// the buttons bound to fire; higher buttons would not fit.
constexpr int32_t MaxPadButtons = 27;

// Joypad 1, through SDL's game-controller mapping where it has one (then its
// south face button is button 0), else as a raw joystick.
SDL_GameController *controller = nullptr;
SDL_Joystick *joystick = nullptr;

bool IsHeld(const Uint8 *keyboard, SDL_Keycode key) {
    const SDL_Scancode position = SDL_GetScancodeFromKey(key);
    return position != SDL_SCANCODE_UNKNOWN && keyboard[position] != 0;
}

// The pad bits of the actions whose keys are held.
int32_t HeldKeyBits(const Uint8 *keyboard) {
    int32_t bits = 0;
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        const kit::Binding &binding = kit::BindingOf(static_cast<kit::Action>(action));
        for (int32_t i = 0; i < binding.keyCount; ++i) {
            if (IsHeld(keyboard, binding.keys[i])) {
                bits |= kit::PadBitOf(static_cast<kit::Action>(action));
            }
        }
    }
    return bits;
}

bool IsBoundKey(kit::Action action, SDL_Scancode position) {
    const kit::Binding &binding = kit::BindingOf(action);
    for (int32_t i = 0; i < binding.keyCount; ++i) {
        if (position != SDL_SCANCODE_UNKNOWN &&
            SDL_GetScancodeFromKey(binding.keys[i]) == position) {
            return true;
        }
    }
    return false;
}

bool IsBoundButton(kit::Action action, int32_t button) {
    const kit::Binding &binding = kit::BindingOf(action);
    for (int32_t i = 0; i < binding.buttonCount; ++i) {
        if (binding.buttons[i] == button) {
            return true;
        }
    }
    return false;
}
// The play step reads the pad twice a frame; events pumped between the two
// reads could make them differ. The first read of a frame is kept for the
// rest of it, until the next ProcessMessage.
bool padLatched = false;
int32_t latchedPad = 0;
// Fed (FeedPad), the latched pad is the answer until the next frame.
bool padFed = false;
kit::PadFilter padFilter = nullptr;

// What was held when the options closed, not heard until released.
Uint8 ignoredKeys[SDL_NUM_SCANCODES] = {};
Uint8 heldKeys[SDL_NUM_SCANCODES] = {};
int32_t ignoredPadBits = 0;

int32_t KeyboardBits() {
    const Uint8 *keys = sdlkit::HeldKeys();
    int32_t bits = HeldKeyBits(keys);
    for (const KeyBit &entry : PadKeys) {
        if (keys[entry.key] != 0) {
            bits |= entry.bit;
        }
    }
    return bits;
}

int32_t AxisBits(int32_t value, int32_t lowBit, int32_t highBit) {
    if (value < -AxisDeadZone) {
        return lowBit;
    }
    if (value > AxisDeadZone) {
        return highBit;
    }
    return 0;
}

int32_t ControllerBits() {
    int32_t bits = 0;
    // A, B, X, Y, back, guide, start, the sticks and shoulders: buttons 0 to 10.
    for (int button = SDL_CONTROLLER_BUTTON_A; button <= SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
         ++button) {
        if (SDL_GameControllerGetButton(controller,
                                        static_cast<SDL_GameControllerButton>(button))) {
            bits |= PadFire << button;
        }
    }
    const struct {
        SDL_GameControllerButton button;
        int32_t bit;
    } directions[] = {{SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
                      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
                      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
                      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp}};
    for (const auto &direction : directions) {
        if (SDL_GameControllerGetButton(controller, direction.button)) {
            bits |= direction.bit;
        }
    }
    bits |= AxisBits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX), PadLeft,
                     PadRight);
    bits |=
        AxisBits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY), PadUp, PadDown);
    return bits;
}

int32_t JoystickBits() {
    int32_t bits = 0;
    const int buttons = SDL_JoystickNumButtons(joystick);
    for (int button = 0; button < buttons && button < MaxPadButtons; ++button) {
        if (SDL_JoystickGetButton(joystick, button)) {
            bits |= PadFire << button;
        }
    }
    if (SDL_JoystickNumAxes(joystick) >= 2) {
        bits |= AxisBits(SDL_JoystickGetAxis(joystick, 0), PadLeft, PadRight);
        bits |= AxisBits(SDL_JoystickGetAxis(joystick, 1), PadUp, PadDown);
    }
    if (SDL_JoystickNumHats(joystick) >= 1) {
        const Uint8 hat = SDL_JoystickGetHat(joystick, 0);
        bits |= (hat & SDL_HAT_DOWN) ? PadDown : 0;
        bits |= (hat & SDL_HAT_LEFT) ? PadLeft : 0;
        bits |= (hat & SDL_HAT_RIGHT) ? PadRight : 0;
        bits |= (hat & SDL_HAT_UP) ? PadUp : 0;
    }
    return bits;
}

bool ButtonHeld(int32_t button) {
    if (controller != nullptr) {
        return button < SDL_CONTROLLER_BUTTON_MAX &&
               SDL_GameControllerGetButton(controller,
                                           static_cast<SDL_GameControllerButton>(button)) != 0;
    }
    return SDL_JoystickGetButton(joystick, button) != 0;
}

int32_t PadBits() {
    if (joystick == nullptr) {
        return 0;
    }
    int32_t bits = (controller != nullptr ? ControllerBits() : JoystickBits()) & ~PadFire;
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        const kit::Binding &binding = kit::BindingOf(static_cast<kit::Action>(action));
        for (int32_t i = 0; i < binding.buttonCount; ++i) {
            if (ButtonHeld(binding.buttons[i])) {
                bits |= kit::PadBitOf(static_cast<kit::Action>(action));
            }
        }
    }
    return bits;
}

} // namespace

// A button's number as the bindings count: the controller's for a mapped
// pad, else the joystick's.
int32_t sdlkit::PressedButton(const SDL_Event &event) {
    if (controller != nullptr && event.type == SDL_CONTROLLERBUTTONDOWN &&
        event.cbutton.which == SDL_JoystickInstanceID(joystick)) {
        return event.cbutton.button;
    }
    if (controller == nullptr && joystick != nullptr && event.type == SDL_JOYBUTTONDOWN &&
        event.jbutton.which == SDL_JoystickInstanceID(joystick)) {
        return event.jbutton.button;
    }
    return -1;
}

bool sdlkit::IsPadEvent(SDL_JoystickID instance) {
    return joystick != nullptr && SDL_JoystickInstanceID(joystick) == instance;
}

bool sdlkit::PadIsController() {
    return controller != nullptr;
}

const Uint8 *sdlkit::HeldKeys() {
    int count = 0;
    const Uint8 *keyboard = SDL_GetKeyboardState(&count);
    for (int key = 0; key < count && key < SDL_NUM_SCANCODES; ++key) {
        ignoredKeys[key] = ignoredKeys[key] != 0 && keyboard[key] != 0;
        heldKeys[key] = ignoredKeys[key] != 0 ? 0 : keyboard[key];
    }
    return heldKeys;
}

void sdlkit::IgnoreHeldInput() {
    int count = 0;
    const Uint8 *keyboard = SDL_GetKeyboardState(&count);
    std::copy_n(keyboard, std::min(count, static_cast<int>(SDL_NUM_SCANCODES)), ignoredKeys);
    ignoredPadBits = PadBits();
    padLatched = false;
}

void sdlkit::OnJoystickAdded(int32_t deviceIndex) {
    if (joystick != nullptr) {
        return;
    }
    if (SDL_IsGameController(deviceIndex)) {
        controller = SDL_GameControllerOpen(deviceIndex);
        joystick = SDL_GameControllerGetJoystick(controller);
    } else {
        joystick = SDL_JoystickOpen(deviceIndex);
    }
}

void sdlkit::OnJoystickRemoved(SDL_JoystickID instance) {
    if (joystick == nullptr || SDL_JoystickInstanceID(joystick) != instance) {
        return;
    }
    ClosePad();
    const int count = SDL_NumJoysticks();
    for (int deviceIndex = 0; deviceIndex < count && joystick == nullptr; ++deviceIndex) {
        OnJoystickAdded(deviceIndex);
    }
}

void sdlkit::ClosePad() {
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
    } else if (joystick != nullptr) {
        SDL_JoystickClose(joystick);
    }
    controller = nullptr;
    joystick = nullptr;
}

bool sdlkit::IsPressOf(kit::Action action, const SDL_Event &event) {
    if (event.type == SDL_KEYDOWN) {
        return event.key.repeat == 0 && IsBoundKey(action, event.key.keysym.scancode);
    }
    const int32_t button = PressedButton(event);
    return button >= 0 && IsBoundButton(action, button);
}

int32_t IsKeyDown(int32_t code) {
    sdlkit::WaitWhileInactive();
    for (const ScanCode &entry : KeyCodes) {
        if (entry.pcCode == code) {
            return sdlkit::HeldKeys()[entry.key] != 0 ? 1 : 0;
        }
    }
    return 0;
}

// Only joypad 1 together with the keyboard exists; any other selector reads 0.
// The pad is read as it is at the call: the events are pumped first, unless
// they were a moment ago.
int32_t ReadPad(int32_t selector) {
    if (padFed) {
        return selector == PadOneAndKeyboard ? latchedPad : 0;
    }
    sdlkit::PumpEventsUnlessFresh();
    sdlkit::WaitWhileInactive();
    if (selector != PadOneAndKeyboard) {
        return 0;
    }
    if (!padLatched) {
        const int32_t padBits = PadBits();
        ignoredPadBits &= padBits;
        const int32_t held = KeyboardBits() | (padBits & ~ignoredPadBits);
        latchedPad = padFilter != nullptr ? padFilter(held) : held;
        padLatched = true;
    }
    return latchedPad;
}

void sdlkit::UnlatchPad() {
    padLatched = false;
    padFed = false;
}

void kit::FeedPad(int32_t pad) {
    latchedPad = pad;
    padLatched = true;
    padFed = true;
}

void kit::SetPadFilter(PadFilter filter) {
    padFilter = filter;
    padLatched = false;
}
