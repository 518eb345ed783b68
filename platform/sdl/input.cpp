// Keyboard and joypad 1, read as levels when the game asks.
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

namespace {

struct KeyBit {
    SDL_Scancode key;
    int32_t bit;
};

// Scan codes are key positions, as the game's codes are: keypad 2 is the same
// key whatever the NumLock state.
constexpr KeyBit PadKeys[] = {
    {SDL_SCANCODE_DOWN, PadDown}, {SDL_SCANCODE_KP_2, PadDown},     {SDL_SCANCODE_LEFT, PadLeft},
    {SDL_SCANCODE_KP_4, PadLeft}, {SDL_SCANCODE_RIGHT, PadRight},   {SDL_SCANCODE_KP_6, PadRight},
    {SDL_SCANCODE_UP, PadUp},     {SDL_SCANCODE_KP_8, PadUp},       {SDL_SCANCODE_Z, PadFire},
    {SDL_SCANCODE_X, PadX},       {SDL_SCANCODE_C, PadC},           {SDL_SCANCODE_A, PadA},
    {SDL_SCANCODE_S, PadS},       {SDL_SCANCODE_D, PadD},           {SDL_SCANCODE_Q, PadQ},
    {SDL_SCANCODE_W, PadW},       {SDL_SCANCODE_ESCAPE, PadEscape}, {SDL_SCANCODE_SPACE, PadSpace},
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

// Button n of the pad sets PadFire << n; higher buttons would not fit.
constexpr int32_t MaxPadButtons = 27;

// Joypad 1, through SDL's game-controller mapping where it has one (then its
// south face button is button 0), else as a raw joystick.
SDL_GameController *controller = nullptr;
SDL_Joystick *joystick = nullptr;

// The play step reads the pad twice a frame; events pumped between the two
// reads could make them differ. The first read of a frame is kept for the
// rest of it, until the next ProcessMessage.
bool padLatched = false;
int32_t latchedPad = 0;
kit::PadFilter padFilter = nullptr;

int32_t KeyboardBits() {
    const Uint8 *keys = SDL_GetKeyboardState(nullptr);
    int32_t bits = 0;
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

int32_t PadBits() {
    if (controller != nullptr) {
        return ControllerBits();
    }
    if (joystick != nullptr) {
        return JoystickBits();
    }
    return 0;
}

} // namespace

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

int32_t IsKeyDown(int32_t code) {
    sdlkit::WaitWhileInactive();
    for (const ScanCode &entry : KeyCodes) {
        if (entry.pcCode == code) {
            return SDL_GetKeyboardState(nullptr)[entry.key] != 0 ? 1 : 0;
        }
    }
    return 0;
}

// Only joypad 1 together with the keyboard exists; any other selector reads 0.
int32_t ReadPad(int32_t selector) {
    sdlkit::WaitWhileInactive();
    if (selector != PadOneAndKeyboard) {
        return 0;
    }
    if (!padLatched) {
        const int32_t held = KeyboardBits() | PadBits();
        latchedPad = padFilter != nullptr ? padFilter(held) : held;
        padLatched = true;
    }
    return latchedPad;
}

void sdlkit::UnlatchPad() {
    padLatched = false;
}

void kit::SetPadFilter(PadFilter filter) {
    padFilter = filter;
    padLatched = false;
}
