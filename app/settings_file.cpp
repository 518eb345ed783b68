// settings.ini: sections in brackets, "name = value" lines, comments after #
// or ; at the start of a line.
#include "atomic_file.h"
#include "folders.h"
#include "kit_setup.h"
#include "settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// Far beyond any file the game writes: a larger one is not read at all.
constexpr std::streamsize LargestFile = 64 * 1024;

std::string Trimmed(const std::string &text) {
    const char *blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

const SettingEntry *FindSetting(const std::string &section, const std::string &name) {
    for (const SettingEntry &entry : KnownSettings()) {
        if (section == entry.section && name == entry.name) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsKnownSection(const std::string &section) {
    const auto &table = KnownSettings();
    return std::any_of(table.begin(), table.end(),
                       [&](const SettingEntry &entry) { return section == entry.section; });
}

// Printable, without the control characters a damaged file may hold, and short.
std::string Shown(const std::string &text) {
    constexpr size_t LongestShown = 60;
    std::string shown;
    for (const char c : text.substr(0, LongestShown)) {
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    }
    return text.size() > LongestShown ? shown + "..." : shown;
}

// Why the line is skipped, or empty when it was applied (or is blank or a
// comment). `section` follows the section lines.
std::string ApplyLine(const std::string &line, std::string &section, Settings &settings) {
    if (line.empty() || line[0] == '#' || line[0] == ';') {
        return "";
    }
    if (line[0] == '[') {
        if (line.back() != ']') {
            section.clear();
            return "not a section name";
        }
        section = Trimmed(line.substr(1, line.size() - 2));
        return IsKnownSection(section) ? "" : "no such section";
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
        return "neither a section nor a setting";
    }
    if (!IsKnownSection(section)) {
        return "outside a known section";
    }
    const std::string name = Trimmed(line.substr(0, equals));
    const SettingEntry *entry = FindSetting(section, name);
    if (entry == nullptr) {
        return "no such setting in [" + section + "]";
    }
    Settings changed = settings;
    if (!entry->read(changed, Trimmed(line.substr(equals + 1)))) {
        return std::string("the value must be ") + entry->values;
    }
    settings = changed;
    return "";
}

} // namespace

std::string SettingsPath() {
    const char *configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && configHome[0] == '/') {
        return std::string(configHome) + "/zeku/settings.ini";
    }
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + "/.config/zeku/settings.ini";
}

void ParseSettings(const std::string &text, const std::string &fileName, Settings &settings) {
    std::string section;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        ++lineNumber;
        const std::string line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string reason = ApplyLine(line, section, settings);
        if (!reason.empty()) {
            kit::ReportFailure("%s:%zu: skipped \"%s\": %s", fileName.c_str(), lineNumber,
                               Shown(line).c_str(), reason.c_str());
        }
    }
}

Settings LoadSettings(const std::string &path) {
    Settings settings;
    if (path.empty()) {
        return settings;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (errno != ENOENT) {
            kit::ReportFailure("cannot read the settings %s (%s): the defaults are used",
                               path.c_str(), std::strerror(errno));
        }
        return settings;
    }
    std::string text(static_cast<size_t>(LargestFile) + 1, '\0');
    file.read(text.data(), LargestFile + 1);
    if (file.bad()) {
        kit::ReportFailure("cannot read the settings %s: the defaults are used", path.c_str());
        return settings;
    }
    if (file.gcount() > LargestFile) {
        kit::ReportFailure("the settings %s are larger than 64 KiB: the defaults are used",
                           path.c_str());
        return settings;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    ParseSettings(text, path, settings);
    return settings;
}

std::string FormatSettings(const Settings &settings) {
    std::string text = "# ZEKU's settings, written when you change them while playing.\n";
    std::string section;
    for (const SettingEntry &entry : KnownSettings()) {
        const std::string value = entry.write(settings);
        if (value.empty()) {
            continue;
        }
        if (section != entry.section) {
            section = entry.section;
            text += "\n[" + section + "]\n";
        }
        text += std::string(entry.name) + " = " + value + "\n";
    }
    return text;
}

void SaveSettings(const std::string &path, const Settings &settings) {
    if (path.empty()) {
        kit::ReportFailure("no home folder to keep the settings in: they are not saved");
        return;
    }
    std::string reason;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder, reason) || !ReplaceFile(path, FormatSettings(settings), reason)) {
        kit::ReportFailure("cannot save the settings %s: %s", path.c_str(), reason.c_str());
    }
}

void ApplySettings(const Settings &settings) {
    std::vector<void (*)(const Settings &)> applied;
    for (const SettingEntry &entry : KnownSettings()) {
        if (std::find(applied.begin(), applied.end(), entry.apply) == applied.end()) {
            entry.apply(settings);
            applied.push_back(entry.apply);
        }
    }
}
