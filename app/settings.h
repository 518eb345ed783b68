// The player's settings, kept in settings.ini in the settings folder: what
// they last chose while playing. A new setting is a field of Settings and one
// entry in the table of settings_table.cpp; reading, writing, the notes on
// lines that make no sense and applying the settings all go by that table.
#pragma once

#include "kit_setup.h"

#include <cstdint>
#include <string>
#include <vector>

struct DisplaySettings {
    int32_t scale = 0; // 0: the desktop's own scale
    bool fullScreen = false;
};

struct SoundSettings {
    int32_t musicVolume = 100; // percent
    int32_t effectVolume = 100;
    bool muted = false;
};

// Each action's keys as the player wrote them ("Z, button 0"); empty: the
// default keys.
struct KeySettings {
    std::string bindings[kit::ActionCount];
};

// The world score board: nothing is sent unless the player switches it on.
struct BoardSettings {
    bool send = false;
    // The board's address, "https://board.example.org"; empty: none chosen.
    std::string url;
    // The name the player's runs are shown under; empty: none chosen.
    std::string name;
};

struct Settings {
    DisplaySettings display;
    SoundSettings sound;
    KeySettings keys;
    BoardSettings board;
};

struct SettingEntry {
    const char *section;
    const char *name;
    // What a valid value looks like, for the note on a line that is not one.
    const char *values;
    // Stores the value's text into the settings; false when it makes no sense.
    bool (*read)(Settings &settings, const std::string &value);
    // The value's text; empty when the setting is left unwritten (its default).
    std::string (*write)(const Settings &settings);
    // Hands the setting to the kit, before the game starts.
    void (*apply)(const Settings &settings);
};

// Every known setting, in the order the file lists them.
const std::vector<SettingEntry> &KnownSettings();

// A window scale as the file and the command line spell it: a whole number
// from 1 to 16.
bool ReadScale(const std::string &text, int32_t &scale);

// An http:// or https:// address without spaces or quotes: a board's, or
// a replay's on a board.
bool IsWebAddress(const std::string &text);

// $XDG_CONFIG_HOME/zeku/settings.ini, or ~/.config/zeku/settings.ini when
// XDG_CONFIG_HOME is unset or relative; empty when there is no home folder.
std::string SettingsPath();

// Applies every line of `text` that makes sense to `settings`, in order; a
// line that does not is skipped with one line on standard error naming
// `fileName` and the line's number.
void ParseSettings(const std::string &text, const std::string &fileName, Settings &settings);

// The settings of the file at `path`; the defaults where it is missing, and
// (with one line on standard error) where it cannot be read.
Settings LoadSettings(const std::string &path);

// The file's text for these settings: `previous` (the file as it was) with
// each setting's line changed, or added to its section, and every other line
// (comments, settings of other versions, lines that make no sense) kept.
std::string FormatSettings(const Settings &settings, const std::string &previous = "");

// Replaces the file at `path` the crash-safe way with FormatSettings of what
// it held, creating its folder when missing; one line on standard error when
// it cannot (a file that exists but cannot be read is left as it is).
void SaveSettings(const std::string &path, const Settings &settings);

// Hands every setting to the kit (each entry's apply once).
void ApplySettings(const Settings &settings);
