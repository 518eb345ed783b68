// The keyboard and joypad 1 as the options read them: presses with what they
// mean in a menu and their names for binding them to an action. The stick and
// the hat move once each time they leave the centre.
#include "kit_setup.h"
#include "sdl/key_bindings.h"
#include "sdl/sdl_backend.h"

namespace {

using kit::MenuMove;

// As the game's pad reads the stick: beyond a quarter of its travel.
constexpr int32_t StickDeadZone = 32768 / 4;

// Each stick axis's side: -1, 0 or 1; a move is made as it leaves 0.
int32_t stickSide[2] = {0, 0};

MenuMove KeyMove(const SDL_Keysym &key) {
    switch (key.sym) {
    case SDLK_UP:
    case SDLK_KP_8:
        return MenuMove::Up;
    case SDLK_DOWN:
    case SDLK_KP_2:
        return MenuMove::Down;
    case SDLK_LEFT:
    case SDLK_KP_4:
        return MenuMove::Left;
    case SDLK_RIGHT:
    case SDLK_KP_6:
        return MenuMove::Right;
    case SDLK_z:
    case SDLK_KP_ENTER:
        return MenuMove::Choose;
    case SDLK_RETURN:
        // Alt+Enter switches full screen.
        return (key.mod & KMOD_ALT) != 0 ? MenuMove::None : MenuMove::Choose;
    case SDLK_ESCAPE:
    case SDLK_F1:
        return MenuMove::Close;
    default:
        return MenuMove::None;
    }
}

MenuMove ButtonMove(int32_t button) {
    if (!sdlkit::PadIsController()) {
        return button == 0 ? MenuMove::Choose : MenuMove::None;
    }
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return MenuMove::Choose;
    case SDL_CONTROLLER_BUTTON_BACK:
        return MenuMove::Close;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return MenuMove::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return MenuMove::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return MenuMove::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return MenuMove::Right;
    default:
        return MenuMove::None;
    }
}

MenuMove HatMove(Uint8 hat) {
    if ((hat & SDL_HAT_UP) != 0) {
        return MenuMove::Up;
    }
    if ((hat & SDL_HAT_DOWN) != 0) {
        return MenuMove::Down;
    }
    if ((hat & SDL_HAT_LEFT) != 0) {
        return MenuMove::Left;
    }
    return (hat & SDL_HAT_RIGHT) != 0 ? MenuMove::Right : MenuMove::None;
}

// Axis 0 is the stick's left and right, axis 1 its up and down.
MenuMove StickMove(int32_t axis, int32_t value) {
    if (axis > 1) {
        return MenuMove::None;
    }
    const int32_t side = value < -StickDeadZone ? -1 : value > StickDeadZone ? 1 : 0;
    const bool left = stickSide[axis] == 0 && side != 0;
    stickSide[axis] = side;
    if (!left) {
        return MenuMove::None;
    }
    if (axis == 0) {
        return side < 0 ? MenuMove::Left : MenuMove::Right;
    }
    return side < 0 ? MenuMove::Up : MenuMove::Down;
}

} // namespace

kit::MenuPress sdlkit::MenuPressOf(const SDL_Event &event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const MenuMove move = KeyMove(event.key.keysym);
        if (event.key.repeat != 0) {
            // Held, the arrows go on moving; nothing else repeats.
            return {move == MenuMove::Choose || move == MenuMove::Close ? MenuMove::None : move, "",
                    ""};
        }
        return {move, kit::KeyName(event.key.keysym.sym), ""};
    }
    case SDL_TEXTINPUT:
        return {MenuMove::None, "", event.text.text};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_JOYBUTTONDOWN: {
        const int32_t button = PressedButton(event);
        if (button < 0) {
            return {};
        }
        return {ButtonMove(button), "button " + std::to_string(button), ""};
    }
    case SDL_CONTROLLERAXISMOTION:
        if (!PadIsController() || !IsPadEvent(event.caxis.which)) {
            return {};
        }
        return {StickMove(event.caxis.axis, event.caxis.value), "", ""};
    case SDL_JOYAXISMOTION:
        if (PadIsController() || !IsPadEvent(event.jaxis.which)) {
            return {};
        }
        return {StickMove(event.jaxis.axis, event.jaxis.value), "", ""};
    case SDL_JOYHATMOTION:
        if (PadIsController() || !IsPadEvent(event.jhat.which) || event.jhat.hat != 0) {
            return {};
        }
        return {HatMove(event.jhat.value), "", ""};
    default:
        return {};
    }
}
