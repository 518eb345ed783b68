// Joypad 1 through SDL's virtual joysticks: the game-controller mapping, the
// raw joystick, the dead zone, and pads plugged in and pulled out while the
// game runs. The keyboard is tested in a real window by window_cases.sh.
#include "kit.h"
#include "runtime_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t Directions = PadDown | PadLeft | PadRight | PadUp;

// The kit reads the pad once a frame, as the game asks for it after the
// frame's ProcessMessage: each read here is a frame of its own.
int32_t ReadPadNextFrame() {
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
    ReadPadNextFrame();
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
        EXPECT_EQ(ReadPadNextFrame(), c.expected) << c.what;
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
        EXPECT_EQ(ReadPadNextFrame(), 0) << c.what;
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
        EXPECT_EQ(ReadPadNextFrame() & Directions, c.expected)
            << "axis " << c.axis << " at " << c.value;
        SDL_JoystickSetVirtualAxis(pad, c.axis, 0);
    }
}

TEST_F(JoypadTest, ARawJoystickSetsOneBitAButtonAndSteersWithAxesAndHat) {
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 30, 1);
    ReadPadNextFrame();
    ASSERT_FALSE(SDL_IsGameController(DeviceIndexOf(pad)));

    const struct {
        int button;
        int32_t expected;
    } buttons[] = {{0, PadFire}, {1, PadX}, {9, PadSpace}, {26, PadFire << 26}, {27, 0}, {29, 0}};
    for (const auto &c : buttons) {
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED);
        EXPECT_EQ(ReadPadNextFrame(), c.expected) << "button " << c.button;
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
    }

    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(ReadPadNextFrame(), PadLeft | PadUp);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_CENTERED);
    SDL_JoystickSetVirtualAxis(pad, 0, 30000);
    SDL_JoystickSetVirtualAxis(pad, 1, 30000);
    EXPECT_EQ(ReadPadNextFrame(), PadRight | PadDown);
    SDL_JoystickSetVirtualAxis(pad, 0, -8000);
    SDL_JoystickSetVirtualAxis(pad, 1, 8000);
    EXPECT_EQ(ReadPadNextFrame(), 0);
}

TEST_F(JoypadTest, APadPulledOutGivesWayToTheNextOne) {
    SDL_Joystick *first = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_Joystick *second = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_JoystickSetVirtualButton(first, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, 1, SDL_PRESSED);
    EXPECT_EQ(ReadPadNextFrame(), PadFire) << "the first pad is joypad 1";

    PullOut(first);
    EXPECT_EQ(ReadPadNextFrame(), PadX) << "the second pad takes its place";
    PullOut(second);
    EXPECT_EQ(ReadPadNextFrame(), 0);

    SDL_Joystick *third = PlugIn(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_JoystickSetVirtualButton(third, 0, SDL_PRESSED);
    EXPECT_EQ(ReadPadNextFrame(), PadFire) << "a pad plugged in later is picked up";
}

TEST_F(JoypadTest, OtherSelectorsReadNothing) {
    SDL_Joystick *pad = PlugIn(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    EXPECT_EQ(ReadPadNextFrame(), PadFire);
    EXPECT_EQ(ReadPad(1), 0);
    EXPECT_EQ(ReadPad(0x1000), 0);
}
