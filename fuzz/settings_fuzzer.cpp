// The settings reader on an arbitrary file. Whatever the file holds, every
// setting read stays within what its line may say (the scale 0, for the
// desktop's own, or 1 to 16), the settings written back, into a new file or
// into the same file's text, read again as the same settings, and every
// action bound from the keys read keeps at least one key or button.
//
// Input: the bytes of settings.ini.
#include "fuzz_check.h"
#include "settings.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void RequireReadBackTheSame(const Settings &settings, const std::string &text) {
    Settings again;
    ParseSettings(text, "settings.ini", again);
    Require(again.display.scale == settings.display.scale &&
                again.display.fullScreen == settings.display.fullScreen &&
                again.sound.musicVolume == settings.sound.musicVolume &&
                again.sound.effectVolume == settings.sound.effectVolume &&
                again.sound.muted == settings.sound.muted,
            "the settings written read back the same");
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        Require(again.keys.bindings[action] == settings.keys.bindings[action],
                "the keys written read back the same");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    Settings settings;
    ParseSettings(text, "settings.ini", settings);
    Require(settings.display.scale >= 0 && settings.display.scale <= 16,
            "the scale read is 0 or from 1 to 16");

    RequireReadBackTheSame(settings, FormatSettings(settings));
    RequireReadBackTheSame(settings, FormatSettings(settings, text));

    ApplySettings(settings);
    for (int32_t action = 0; action < kit::ActionCount; ++action) {
        Require(!kit::DescribeBinding(static_cast<kit::Action>(action)).empty(),
                "every action keeps a key or a button");
    }
    kit::ResetBindings();
    return 0;
}
