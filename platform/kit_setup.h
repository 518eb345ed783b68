// The kit's configuration, for the layer above the game (the command line,
// the settings, replays, the options): the program calls these before or
// around RunGame.
// The game never includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// The folders a relative picture or sound path (media/...) is looked up in,
// in order; the first that holds the file is used. Empty (the default): the
// working directory alone.
void SetPictureFolders(const std::vector<std::string> &folders);

// Prints "zeku: <reason>" as one line on standard error.
void ReportFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The window's whole-number scale (its client area is scale x 640 by scale x
// 480) and whether the picture covers the screen instead. Scale 0 lets the
// kit take the desktop's own scale.
struct DisplayMode {
    int32_t scale;
    bool fullScreen;
};

// Before KitStart: the player's choice, which the kit uses in place of the
// game's ChangeWindowMode.
void ChooseDisplayMode(DisplayMode mode);
// While the game runs: the mode shown, and a change made as F9, F10 and F11
// make it (the scale kept within the desktop, the listener told).
DisplayMode CurrentDisplayMode();
void ChangeDisplayMode(DisplayMode mode);

// Told of every change the player makes while the game runs (full screen on
// F11 or Alt+Enter, the window scale on F9 and F10), with the mode now shown.
using DisplayModeListener = void (*)(DisplayMode mode);
void SetDisplayModeListener(DisplayModeListener listener);

// Music and effect volumes in percent (0 to 100, clamped; both 100 at start).
void SetSoundVolumes(int32_t musicPercent, int32_t effectPercent);
// Muted, nothing is heard; the M key flips it while the game runs.
void SetMuted(bool mute);
bool IsMuted();
// Told of every flip of the mute by the M key, with the mute now set.
using MuteListener = void (*)(bool muted);
void SetMuteListener(MuteListener listener);
// The actions a player binds keys and joypad buttons to.
enum Action : int32_t { ActionUp, ActionDown, ActionLeft, ActionRight, ActionFire, ActionPause };
constexpr int32_t ActionCount = 6;

// The action's name as the settings file writes it: "up", ..., "pause".
const char *ActionName(Action action);

// Binds the action to a comma-separated list of keys, by the name printed on
// the key ("Z", "Keypad 2", "Left Shift"), and joypad buttons ("button 0",
// "button start"). Each item that names nothing is skipped with a line on
// standard error; an action left with nothing keeps its default keys.
void BindAction(Action action, const char *list);
// The action's keys and buttons as BindAction reads them, e.g. "Z, button 0".
std::string DescribeBinding(Action action);
// Every action back on its default keys.
void ResetBindings();

// The pause key pauses only while this says yes; unset, it never does.
void SetPauseAllowed(bool (*allowed)());
// Every following ReseedRandom seeds with `seed` instead of the clock.
void SupplyGameSeed(uint32_t seed);
// The next ReseedRandom alone seeds with `seed`; the ones after it from the
// clock again (unless SupplyGameSeed or another call says otherwise).
void SupplyNextGameSeed(uint32_t seed);
// A seed given by SupplyNextGameSeed waits for its game.
bool IsNextGameSeedSupplied();
// The seed of the last ReseedRandom: the one the current game started from.
uint32_t GameSeed();
// The numbers drawn since the generator was last seeded: with the seed, where
// the generator stands.
uint64_t RandomDraws();

// While set, ReadPad answers filter(the bits held) instead of the bits held.
// Either way the keyboard and joypad are read once a frame (once a turn of a
// loop that polls without presenting), so every read of a frame agrees.
using PadFilter = int32_t (*)(int32_t held);
void SetPadFilter(PadFilter filter);
// Until the next frame, ReadPad answers `pad` without reading the keyboard
// or the joypad, nor the filter, nor pumping the events: for frames played
// one after another within one, as a replay's viewer jumps.
void FeedPad(int32_t pad);

// Called once in every PresentFrame, before the frame is shown (so the
// options and a screenshot see what it drew); it may draw over the frame. The
// one place the program around the game acts on each frame.
using BeforeShowHook = void (*)();
void SetBeforeShowHook(BeforeShowHook hook);

// Shows one frame in `count` and passes over the others without waiting:
// the game runs `count` times faster. 1 shows every frame.
void ShowOneFrameIn(int32_t count);
// Shows each frame presented for `count` frame times: the game runs `count`
// times slower. 1 shows each for one.
void ShowEachFrameFor(int32_t count);

// While held, sound effects are dropped and the music asked for is only
// noted; let go, the music last asked for plays unless it is playing already.
// A replay's viewer plays the frames it jumps over so, unheard.
void HoldSounds(bool held);

// Whether drawing operations write pixels (the default). A run that only
// needs the game's state, such as verifying a replay or the frames a replay's
// viewer jumps over, skips the pixel work; drawing calls are still observed.
void SetPixelsDrawn(bool drawn);

// The cell height set by SetTextSize: what draws over a frame puts it back.
int32_t CurrentTextSize();

// From now on ProcessMessage returns -1, as if the window had been closed.
void RequestEnd();

// The options: F1 or the joypad's Back asks for them, and at the start of
// the next frame (or during a wait of the game) the kit calls the hook;
// nothing of the game runs until it returns. Keys and buttons held when it
// returns reach the game only once released. Unset, F1 does nothing.
using OptionsHook = void (*)();
void SetOptionsHook(OptionsHook hook);

// A press while the options are shown, with what it means in a menu: the
// arrows, the keypad's 2 4 6 8, the joypad's d-pad, stick or hat move; Z,
// Enter and the joypad's south button choose; Escape, F1 and Back close.
enum class MenuMove : int32_t { None, Up, Down, Left, Right, Choose, Close };
struct MenuPress {
    MenuMove move;
    // The key or button as BindAction reads it ("X", "Return", "button 2");
    // empty for the stick, the hat, a key held down repeating, typed text.
    std::string binding;
    // Text typed on the keyboard (UTF-8), for a name.
    std::string text;
};
// Told of each key or joypad button pressed while the game runs (not while
// the options or a menu read presses: they are handed over there), as the
// options read it. Unset, nobody is told.
using PressListener = void (*)(const MenuPress &press);
void SetPressListener(PressListener listener);

// Waits a moment, then hands over every press since the last call; false
// once the end of the program is requested (the window closed).
bool ReadMenuPresses(std::vector<MenuPress> &presses);
// The frame the game presented last, 640 x 480, one 0x00RRGGBB a pixel.
const uint32_t *LastFrame();
// Shows such a picture in place of the frame until the next frame (the kit
// shows it again when the window loses its content). The game's back buffer
// is left as the game drew it.
void ShowInPlaceOfFrame(const uint32_t *pixels);
// Draws text like PrintText, in a cell `size` pixels high, onto such a
// picture; no draw call is recorded.
void DrawTextOnto(uint32_t *pixels, int32_t x, int32_t y, int32_t size, const char *text,
                  uint32_t pixel);

} // namespace kit
