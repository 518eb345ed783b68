// A joypad alone, through SDL's virtual game controller: Back opens the
// options on the title, the d-pad and the stick move to fire, the south
// button chooses it, X is pressed for it, Back closes them, and X starts a
// game. The game runs as ever on this thread; the player's thread presses a
// button, waits until the game's event pump has taken the press in, and lets
// it go, so that no press is lost between two pumps. The menus read presses
// as events; the title reads the pad's level once a frame, pumping again
// first when the last pump is a millisecond old, so that on a slow machine a
// release right after the press's pump could reach that second pump and the
// title never see the press: the last press, which starts the game, is held
// until play is seen.
#include "actors.h"
#include "kit_setup.h"
#include "options_screen.h"
#include "runtime_dir.h"
#include "scenes.h"
#include "settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// SDL's controller order: A B X Y back guide start, the stick buttons, the
// shoulders, then the d-pad up, down, left, right.
constexpr int ButtonA = 0;
constexpr int ButtonX = 2;
constexpr int ButtonBack = 4;
constexpr int DpadDown = 12;
constexpr int StickUpDown = 1;

SDL_Joystick *pad = nullptr;
std::atomic<bool> padReady{false};
std::atomic<bool> sawPlay{false};
std::atomic<int> padEvents{0};
std::atomic<bool> playerLost{false};

// On the game's thread, as its pump takes each of the pad's events in.
int CountPadEvent(void *, SDL_Event *event) {
    if (event->type == SDL_CONTROLLERBUTTONDOWN || event->type == SDL_CONTROLLERBUTTONUP ||
        event->type == SDL_CONTROLLERAXISMOTION) {
        padEvents.fetch_add(1);
    }
    return 1;
}

// Every frame the game shows: the pad is plugged in at the first, and is
// ready once the game has opened it; the game ends once play has begun.
void OnFrame() {
    if (pad == nullptr) {
        SDL_AddEventWatch(CountPadEvent, nullptr);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        pad = SDL_JoystickOpen(index);
    }
    padReady = SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad)) != nullptr;
    if (SceneNumber == ScenePlay) {
        sawPlay = true;
        kit::RequestEnd();
    }
}

bool WaitFor(const std::function<bool()> &done) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One change of the pad, taken in by the game's pump before the next.
bool Change(const std::function<void()> &change) {
    const int before = padEvents.load();
    change();
    return WaitFor([before] { return padEvents.load() > before; });
}

bool Press(int button) {
    return Change([button] { SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED); });
}

bool Tap(int button) {
    return Press(button) &&
           Change([button] { SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED); });
}

bool Nudge(int axis, Sint16 value) {
    return Change([=] { SDL_JoystickSetVirtualAxis(pad, axis, value); }) &&
           Change([=] { SDL_JoystickSetVirtualAxis(pad, axis, 0); });
}

std::string FileText(const std::string &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool Holds(const std::string &path, const std::string &line) {
    return FileText(path).find("\n" + line + "\n") != std::string::npos;
}

// The player, with the pad alone. Any step that is not taken in gives up
// and closes the window, so that the game ends however the test goes.
void Play(const std::string &settingsPath) {
    bool ok = WaitFor([] { return padReady.load(); }) && Tap(ButtonBack);
    // Fire is nine items down from the music's volume: eight by the d-pad,
    // one by the stick.
    for (int i = 0; ok && i < 8; ++i) {
        ok = Tap(DpadDown);
    }
    ok = ok && Nudge(StickUpDown, 32767) && Tap(ButtonA) && Tap(ButtonX) &&
         WaitFor([&] { return Holds(settingsPath, "fire = Z, button 2"); }) && Tap(ButtonBack) &&
         Press(ButtonX) && WaitFor([] { return sawPlay.load(); });
    if (!ok) {
        playerLost = true;
        kit::RequestEnd();
    }
}

TEST(JoypadOnlyTest, OpensTheOptionsRebindsFireClosesThemAndStartsPlay) {
    RuntimeDir runtime;
    const std::filesystem::path config = std::filesystem::path(runtime.path) / "config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string settingsPath = SettingsPath();
    Settings saved = LoadSettings(settingsPath);
    kit::SetPictureFolders({ZEKU_SOURCE_DIR});
    OfferOptions(saved, settingsPath);
    kit::SetBeforeShowHook(OnFrame);

    std::thread player(Play, settingsPath);
    RunGame();
    player.join();
    kit::SetBeforeShowHook(nullptr);
    kit::SetOptionsHook(nullptr);

    EXPECT_FALSE(playerLost) << "a press was not taken in within 20 s";
    EXPECT_TRUE(sawPlay) << "the button bound to fire starts a game";
    EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), "Z, button 2");
    EXPECT_TRUE(Holds(settingsPath, "fire = Z, button 2")) << FileText(settingsPath);
    kit::ResetBindings();
}

} // namespace
