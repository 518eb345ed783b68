// Joypad 1 through SDL's virtual joysticks: the game-controller mapping, the
// raw joystick, the dead zone, and pads plugged in and pulled out while the
// game runs, buttons bound to fire and to pause. The keyboard is tested in a
// real window by window_cases.sh.
#include "kit.h"
#include "kit_setup.h"
#include "runtime_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

constexpr int32_t Directions = PadDown | PadLeft | PadRight | PadUp;

// The pad as a frame of the game reads it: the events, pads plugged in or
// pulled out among them, are pumped by ProcessMessage at the frame's start.
int32_t PadThisFrame() {
    ProcessMessage();
    return ReadPad(PadOneAndKeyboard);
}

class JoypadTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(KitStart(), 0); }
    void TearDown() override {
        for (SDL_Joystick *pad : opened) {
            SDL_JoystickClose(pad);
        }
        KitFinish();
        kit::ResetBindings();
        kit::SetPauseAllowed(nullptr);
    }

    // Plugs in a virtual pad; the kit sees it at its next event pump.
    SDL_Joystick *PlugIn(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick *pad = SDL_JoystickOpen(index);
        opened.push_back(pad);
        return pad;
    }

    void PullOut(SDL_Joystick *pad) {
        const int index = DeviceIndexOf(pad);
        opened.erase(std::find(opened.begin(), opened.end(), pad));
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index);
    }

    static int DeviceIndexOf(SDL_Joystick *pad) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == SDL_JoystickInstanceID(pad)) {
                return index;
            }
        }
        return -1;
    }

    RuntimeDir runtime;
    std::vector<SDL_Joystick *> opened;
};

} // namespace

TEST_F(JoypadTest, AMappedControllerFiresWithItsSouthButtonAndSteersWithStickAndDpad) {
    // Buttons in SDL's controller order: A B X Y back guide start, the stick
    // buttons, the shoulders, then the d-pad up, down, left, right.
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    PadThisFrame();
    ASSERT_TRUE(SDL_IsGameController(DeviceIndexOf(pad)));

    const struct {
        const char *what;
        int button;
        int32_t expected;
    } buttons[] = {
        {"A", 0, PadFire},
        {"B", 1, PadX},
        {"Y", 3, PadA},
        {"left shoulder", 9, PadSpace},
        {"right shoulder", 10, PadFire << 10},
        {"up", 11, PadUp},
        {"down", 12, PadDown},
        {"left", 13, PadLeft},
        {"right", 14, PadRight},
    };
    for (const auto &c : buttons) {
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED);
        EXPECT_EQ(PadThisFrame(), c.expected) << c.what;
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
        EXPECT_EQ(PadThisFrame(), 0) << c.what;
    }

    const struct {
        int axis;
        Sint16 value;
        int32_t expected;
    } sticks[] = {
        {0, -32768, PadLeft}, {0, 32767, PadRight}, {1, -32768, PadUp}, {1, 32767, PadDown},
        {0, 8192, 0},         {0, 8193, PadRight},  {1, -8192, 0},      {1, -8193, PadUp},
    };
    for (const auto &c : sticks) {
        SDL_JoystickSetVirtualAxis(pad, c.axis, c.value);
        EXPECT_EQ(PadThisFrame() & Directions, c.expected)
            << "axis " << c.axis << " at " << c.value;
        SDL_JoystickSetVirtualAxis(pad, c.axis, 0);
    }
}

TEST_F(JoypadTest, ARawJoystickSetsOneBitAButtonAndSteersWithAxesAndHat) {
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 30, 1);
    PadThisFrame();
    ASSERT_FALSE(SDL_IsGameController(DeviceIndexOf(pad)));

    const struct {
        int button;
        int32_t expected;
    } buttons[] = {{0, PadFire}, {1, PadX}, {9, PadSpace}, {26, PadFire << 26}, {27, 0}, {29, 0}};
    for (const auto &c : buttons) {
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED);
        EXPECT_EQ(PadThisFrame(), c.expected) << "button " << c.button;
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
    }

    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(PadThisFrame(), PadLeft | PadUp);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualAxis(pad, 0, 30000);
    SDL_JoystickSetVirtualAxis(pad, 1, 30000);
    EXPECT_EQ(PadThisFrame(), PadRight | PadDown);
    SDL_JoystickSetVirtualAxis(pad, 0, -8000);
    SDL_JoystickSetVirtualAxis(pad, 1, 8000);
    EXPECT_EQ(PadThisFrame(), 0);
}

TEST_F(JoypadTest, APadPulledOutGivesWayToTheNextOne) {
    SDL_Joystick *first = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_Joystick *second = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_JoystickSetVirtualButton(first, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, 1, SDL_PRESSED);
    EXPECT_EQ(PadThisFrame(), PadFire) << "the first pad is joypad 1";

    PullOut(first);
    EXPECT_EQ(PadThisFrame(), PadX) << "the second pad takes its place";
    PullOut(second);
    EXPECT_EQ(PadThisFrame(), 0);

    SDL_Joystick *third = PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_JoystickSetVirtualButton(third, 0, SDL_PRESSED);
    EXPECT_EQ(PadThisFrame(), PadFire) << "a pad plugged in later is picked up";
}

TEST_F(JoypadTest, OtherSelectorsReadNothing) {
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    EXPECT_EQ(PadThisFrame(), PadFire);
    EXPECT_EQ(ReadPad(1), 0);
    EXPECT_EQ(ReadPad(0x1000), 0);
}

TEST_F(JoypadTest, AButtonBoundToFireFiresAndButtonZeroNoLonger) {
    kit::BindAction(kit::ActionFire, "button 2, button 12");
    for (SDL_JoystickType type : {SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_JOYSTICK_TYPE_UNKNOWN}) {
        SDL_Joystick *pad = PlugIn(type, 6, 15, 0);
        const struct {
            int button;
            int32_t expected;
        } buttons[] = {{0, 0}, {1, PadX}, {2, PadFire | PadC}, {12, PadFire}};
        for (const auto &c : buttons) {
            SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED);
            const int32_t bits = PadThisFrame();
            // A mapped controller's button 12 is the d-pad's down.
            const int32_t dpad = type == SDL_JOYSTICK_TYPE_GAMECONTROLLER && c.button == 12
                                     ? PadDown
                                 : c.button == 12 ? PadFire << 12
                                                  : 0;
            EXPECT_EQ(bits, c.expected | dpad) << "button " << c.button << " of pad type " << type;
            SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
        }
        PullOut(pad);
    }
}

namespace {

// The pad's Start button pressed again from SDL's timer thread: a release,
// then a press, each seen by a later event pump.
std::atomic<int> startPresses{0};

Uint32 PressStartAgain(Uint32, void *pad) {
    const int step = startPresses.fetch_add(1);
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick *>(pad), SDL_CONTROLLER_BUTTON_START,
                                 step == 0 ? SDL_RELEASED : SDL_PRESSED);
    return step == 0 ? 200 : 0;
}

bool always() {
    return true;
}

bool never() {
    return false;
}

} // namespace

TEST_F(JoypadTest, StartPausesWhereAllowedUntilPressedAgain) {
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    PadThisFrame();

    kit::SetPauseAllowed(never);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    PadThisFrame();
    const Uint64 unpausedStart = SDL_GetTicks64();
    PresentFrame();
    EXPECT_LT(SDL_GetTicks64() - unpausedStart, 1000u) << "not allowed, Start does not pause";
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);
    PadThisFrame();

    kit::SetPauseAllowed(always);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    PadThisFrame();
    startPresses = 0;
    const SDL_TimerID timer = SDL_AddTimer(300, PressStartAgain, pad);
    PresentFrame();
    EXPECT_EQ(startPresses, 2) << "the frame is held until Start is pressed again";
    SDL_RemoveTimer(timer);
}
