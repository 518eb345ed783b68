// settings.ini: sections in brackets, "name = value" lines, comments after #
// or ; at the start of a line. Saving changes the lines of the settings and
// keeps every other line the player wrote.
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

bool IsBlankOrComment(const std::string &trimmed) {
    return trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';';
}

// One line of the file, as written and as read.
struct Line {
    std::string text;    // as written, without its line end
    std::string trimmed; // without the blanks around it
    std::string section; // the section it is in; empty after a broken section line
    bool isSection = false;
    bool isSetting = false; // "name = value", not a comment
    std::string name;
    std::string value;
};

std::vector<Line> SplitLines(const std::string &text) {
    std::vector<Line> lines;
    std::string section;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        Line line;
        line.text = text.substr(start, end - start);
        line.trimmed = Trimmed(line.text);
        start = end + 1;
        const std::string &trimmed = line.trimmed;
        if (IsBlankOrComment(trimmed)) {
            // neither a section nor a setting
        } else if (trimmed[0] == '[') {
            line.isSection = true;
            section = trimmed.back() == ']' ? Trimmed(trimmed.substr(1, trimmed.size() - 2)) : "";
        } else if (const size_t equals = trimmed.find('='); equals != std::string::npos) {
            line.isSetting = true;
            line.name = Trimmed(trimmed.substr(0, equals));
            line.value = Trimmed(trimmed.substr(equals + 1));
        }
        line.section = section;
        lines.push_back(line);
    }
    return lines;
}

// Why the line is skipped, or empty when it was applied (or is blank or a
// comment).
std::string ApplyLine(const Line &line, Settings &settings) {
    if (line.isSection) {
        if (line.trimmed.back() != ']') {
            return "not a section name";
        }
        return IsKnownSection(line.section) ? "" : "no such section";
    }
    if (!line.isSetting) {
        return IsBlankOrComment(line.trimmed) ? "" : "neither a section nor a setting";
    }
    if (!IsKnownSection(line.section)) {
        return "outside a known section";
    }
    const SettingEntry *entry = FindSetting(line.section, line.name);
    if (entry == nullptr) {
        return "no such setting in [" + line.section + "]";
    }
    Settings changed = settings;
    if (!entry->read(changed, line.value)) {
        return std::string("the value must be ") + entry->values;
    }
    settings = changed;
    return "";
}

// Sets the entry's line to `value`: the last line that names it (the one that
// counts when the file is read), or a new line after the last setting of its
// section, or a new section at the end.
void SetLine(std::vector<Line> &lines, const SettingEntry &entry, const std::string &value) {
    Line setting;
    setting.text = std::string(entry.name) + " = " + value;
    setting.trimmed = setting.text;
    setting.section = entry.section;
    setting.isSetting = true;
    setting.name = entry.name;
    for (size_t at = lines.size(); at-- > 0;) {
        if (lines[at].isSetting && lines[at].section == entry.section &&
            lines[at].name == entry.name) {
            lines[at] = setting;
            return;
        }
    }
    for (size_t at = lines.size(); at-- > 0;) {
        if (lines[at].section == entry.section && (lines[at].isSection || lines[at].isSetting)) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, setting);
            return;
        }
    }
    Line header;
    header.text = std::string("[") + entry.section + "]";
    header.trimmed = header.text;
    header.section = entry.section;
    header.isSection = true;
    if (!lines.empty() && !lines.back().trimmed.empty()) {
        lines.push_back(Line{});
    }
    lines.push_back(header);
    lines.push_back(setting);
}

// The file's text, or why it cannot be read; `missing` when there is none.
bool ReadSettingsText(const std::string &path, std::string &text, std::string &reason,
                      bool &missing) {
    missing = false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        missing = errno == ENOENT;
        reason = std::strerror(errno);
        return false;
    }
    text.assign(static_cast<size_t>(LargestFile) + 1, '\0');
    file.read(text.data(), LargestFile + 1);
    if (file.bad()) {
        reason = "read error";
        return false;
    }
    if (file.gcount() > LargestFile) {
        reason = "larger than 64 KiB";
        return false;
    }
    text.resize(static_cast<size_t>(file.gcount()));
    return true;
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
    size_t lineNumber = 0;
    for (const Line &line : SplitLines(text)) {
        ++lineNumber;
        const std::string reason = ApplyLine(line, settings);
        if (!reason.empty()) {
            kit::ReportFailure("%s:%zu: skipped \"%s\": %s", fileName.c_str(), lineNumber,
                               Shown(line.trimmed).c_str(), reason.c_str());
        }
    }
}

Settings LoadSettings(const std::string &path) {
    Settings settings;
    std::string text, reason;
    bool missing = false;
    if (path.empty()) {
        return settings;
    }
    if (!ReadSettingsText(path, text, reason, missing)) {
        if (!missing) {
            kit::ReportFailure("cannot read the settings %s (%s): the defaults are used",
                               path.c_str(), reason.c_str());
        }
        return settings;
    }
    ParseSettings(text, path, settings);
    return settings;
}

std::string FormatSettings(const Settings &settings, const std::string &previous) {
    std::vector<Line> lines = SplitLines(previous);
    if (lines.empty()) {
        Line heading;
        heading.text = "# ZEKU's settings, written when you change them while playing.";
        heading.trimmed = heading.text;
        lines.push_back(heading);
    }
    for (const SettingEntry &entry : KnownSettings()) {
        const std::string value = entry.write(settings);
        if (!value.empty()) {
            SetLine(lines, entry, value);
        }
    }
    std::string text;
    for (const Line &line : lines) {
        text += line.text + "\n";
    }
    return text;
}

void SaveSettings(const std::string &path, const Settings &settings) {
    if (path.empty()) {
        kit::ReportFailure("no home folder to keep the settings in: they are not saved");
        return;
    }
    std::string previous, reason;
    bool missing = false;
    // A file that cannot be read is the player's still: it is not replaced.
    if (!ReadSettingsText(path, previous, reason, missing) && !missing) {
        kit::ReportFailure("cannot save the settings %s: cannot read it (%s)", path.c_str(),
                           reason.c_str());
        return;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder, reason) ||
        !ReplaceFile(path, FormatSettings(settings, previous), reason)) {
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
