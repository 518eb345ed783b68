// settings.ini: what each line does to the settings, the note a line that
// makes no sense leaves, and a file that is missing, unreadable or replaced.
#include "folders.h"
#include "headless/headless.h"
#include "kit_setup.h"
#include "scratch_directory.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Text goes through ParseSettings into a Settings that starts from its defaults, and the
// complaints it prints on standard error are kept beside it as notes. Most tests check that pair.
// Others send settings back through FormatSettings, which can merge them into a previous text,
// through SaveSettings and LoadSettings on real files, or through ApplySettings into the kit. The
// file tests work in a ScratchDirectory, and the tests that change the environment, sound or key
// bindings put those back at their end.
struct Parsed {
    Settings settings;
    std::string notes;
};

// GoogleTest allows one capture of standard error at a time, so this must not be called while a
// test holds a capture of its own.
Parsed Parse(const std::string &text) {
    Parsed parsed;
    testing::internal::CaptureStderr();
    ParseSettings(text, "settings.ini", parsed.settings);
    parsed.notes = testing::internal::GetCapturedStderr();
    return parsed;
}

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string &path, const std::string &text) {
    // The stream is a temporary, so the file is closed and complete by the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsTest, LinesThatMakeSenseAreApplied) {
    // A scale of 0 is the default and cannot come from a file, where the range starts at 1. The
    // rows also cover Windows line ends, spaces and tabs around names and values, and a repeated
    // setting, where the last line wins: 2 and then 1 gives 1.
    const struct {
        const char *text;
        int32_t scale;
        bool fullScreen;
    } cases[] = {
        {"", 0, false},
        {"[display]\nscale = 2\nfullscreen = true\n", 2, true},
        {"[display]\r\nscale=3\r\nfullscreen=1\r\n", 3, true},
        {"  [ display ]  \n\t scale \t=\t 16 \nfullscreen = false", 16, false},
        {"# comment\n; another\n\n[display]\nscale = 2\nscale = 1\n", 1, false},
    };
    for (const auto &c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.notes, "") << c.text;
        EXPECT_EQ(parsed.settings.display.scale, c.scale) << c.text;
        EXPECT_EQ(parsed.settings.display.fullScreen, c.fullScreen) << c.text;
    }
}

TEST(SettingsTest, ALineThatMakesNoSenseIsSkippedWithOneNoteAndTheRestApplies) {
    // The twenty nines do not fit in 64 bits, so that row shows that an overflowing number is
    // refused like 17 and does not wrap into the range.
    const struct {
        const char *line;
        const char *note;
    } cases[] = {
        {"scale = 0", "skipped \"scale = 0\": the value must be a whole number from 1 to 16"},
        {"scale = 17", "the value must be a whole number from 1 to 16"},
        {"scale = -2", "the value must be a whole number from 1 to 16"},
        {"scale = 2x", "the value must be a whole number from 1 to 16"},
        {"scale = 99999999999999999999", "the value must be a whole number from 1 to 16"},
        {"scale =", "the value must be a whole number from 1 to 16"},
        {"fullscreen = yes please", "the value must be true or false"},
        {"volume = 3", "no such setting in [display]"},
        {"scale 2", "neither a section nor a setting"},
    };
    for (const auto &c : cases) {
        // The tried line always stands third, which is why each note must begin with
        // "settings.ini:3:".
        const std::string text =
            std::string("[display]\nfullscreen = true\n") + c.line + "\nscale = 3\n";
        const Parsed parsed = Parse(text);
        EXPECT_EQ(parsed.notes.find("zeku: settings.ini:3: "), 0u) << parsed.notes;
        EXPECT_NE(parsed.notes.find(c.note), std::string::npos) << parsed.notes;
        EXPECT_EQ(std::count(parsed.notes.begin(), parsed.notes.end(), '\n'), 1) << parsed.notes;
        // In the "yes please" row this also shows that a refused value leaves the earlier one
        // standing.
        EXPECT_TRUE(parsed.settings.display.fullScreen) << c.line;
    }
    // A setting outside its section, one after a broken section line, and the
    // settings of a section this game does not know.
    EXPECT_EQ(Parse("scale = 2\n").settings.display.scale, 0);
    // The unknown section gets a note and so does the setting inside it, then [display] opens a
    // known section again and its scale counts.
    const Parsed unknown = Parse("[network]\nvolume = 3\n[display]\nscale = 2\n");
    EXPECT_EQ(unknown.settings.display.scale, 2);
    EXPECT_NE(unknown.notes.find("settings.ini:1: skipped \"[network]\": no such section"),
              std::string::npos)
        << unknown.notes;
    EXPECT_NE(unknown.notes.find("settings.ini:2: skipped \"volume = 3\": outside a known section"),
              std::string::npos)
        << unknown.notes;
    // The unclosed bracket opens no section, so the scale after it belongs nowhere and stays 0.
    const Parsed broken = Parse("[display\nscale = 2\n");
    EXPECT_EQ(broken.settings.display.scale, 0);
    EXPECT_NE(broken.notes.find("settings.ini:1: skipped \"[display\": not a section name"),
              std::string::npos)
        << broken.notes;
}

TEST(SettingsTest, TheSoundSectionKeepsTheVolumesAndTheMute) {
    // A refused value leaves the default in place: 100 for both volumes, and not muted.
    const struct {
        const char *text;
        SoundSettings sound;
        const char *note; // "" when every line makes sense
    } cases[] = {
        {"", {100, 100, false}, ""},
        {"[sound]\nmusic = 0\neffects = 100\nmute = true\n", {0, 100, true}, ""},
        {"[sound]\nmusic = 35\neffects = 7\nmute = 0\n", {35, 7, false}, ""},
        {"[sound]\nmusic = 101\n", {100, 100, false}, "a whole number from 0 to 100"},
        {"[sound]\neffects = -1\n", {100, 100, false}, "a whole number from 0 to 100"},
        {"[sound]\neffects = 1000\n", {100, 100, false}, "a whole number from 0 to 100"},
        {"[sound]\nmute = loud\n", {100, 100, false}, "true or false"},
    };
    for (const auto &c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_NE(parsed.notes.find(c.note), std::string::npos) << c.text;
        // Searching for an empty note always succeeds, so this line is what proves that the rows
        // without a note really stay silent.
        EXPECT_EQ(parsed.notes.empty(), *c.note == '\0') << parsed.notes;
        EXPECT_EQ(parsed.settings.sound.musicVolume, c.sound.musicVolume) << c.text;
        EXPECT_EQ(parsed.settings.sound.effectVolume, c.sound.effectVolume) << c.text;
        EXPECT_EQ(parsed.settings.sound.muted, c.sound.muted) << c.text;

        // Round trip: the formatted text must parse without a note and give the same values,
        // including for the rows whose input was refused.
        const Parsed again = Parse(FormatSettings(parsed.settings));
        EXPECT_EQ(again.notes, "");
        EXPECT_EQ(again.settings.sound.musicVolume, c.sound.musicVolume) << c.text;
        EXPECT_EQ(again.settings.sound.effectVolume, c.sound.effectVolume) << c.text;
        EXPECT_EQ(again.settings.sound.muted, c.sound.muted) << c.text;
    }
}

TEST(SettingsTest, ANoteShowsNoControlCharactersAndOnlyTheStartOfALongLine) {
    // The escape byte would start a terminal command if printed raw. The note shows "?" in its
    // place and leaves the printable rest, "[2J", as it is.
    const Parsed parsed = Parse("[display]\nscale = \x1b[2J" + std::string(200, 'x') + "\n");
    EXPECT_EQ(parsed.notes.find('\x1b'), std::string::npos);
    EXPECT_NE(parsed.notes.find("scale = ?[2Jxxx"), std::string::npos) << parsed.notes;
    // The value alone holds 200 times "x", so a whole note shorter than that proves the line was
    // cut.
    EXPECT_LT(parsed.notes.size(), 200u);
}

TEST(SettingsTest, WrittenSettingsReadBackTheSame) {
    // Covers both ends of the allowed scale, 1 and 16, and each state of full screen.
    for (const DisplaySettings display :
         {DisplaySettings{1, false}, DisplaySettings{2, true}, DisplaySettings{16, false}}) {
        Settings settings;
        settings.display = display;
        const Parsed parsed = Parse(FormatSettings(settings));
        EXPECT_EQ(parsed.notes, "");
        EXPECT_EQ(parsed.settings.display.scale, display.scale);
        EXPECT_EQ(parsed.settings.display.fullScreen, display.fullScreen);
    }
    // The desktop's own scale is not a number to write.
    EXPECT_EQ(FormatSettings(Settings{}).find("scale"), std::string::npos);
}

TEST(SettingsTest, AMissingFileGivesTheDefaultsQuietlyAndAnUnreadableOneWithANote) {
    ScratchDirectory scratch;
    const std::string folder = std::filesystem::current_path().string();
    testing::internal::CaptureStderr();
    // A missing file is the normal state before the first save, so it must not print anything.
    const Settings missing = LoadSettings(folder + "/settings.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(missing.display.scale, 0);

    std::filesystem::create_directory("folder.ini");
    // The file opens with a valid scale of 2, yet the result below must be 0: a file that is too
    // large is dropped whole, not read up to some limit.
    WriteFile("huge.ini", "[display]\nscale = 2\n" + std::string(70000, '#'));
    for (const char *name : {"folder.ini", "huge.ini"}) {
        testing::internal::CaptureStderr();
        const Settings unreadable = LoadSettings(folder + "/" + name);
        const std::string notes = testing::internal::GetCapturedStderr();
        EXPECT_EQ(unreadable.display.scale, 0) << name;
        // One line end means one note for the file, not one for each line in it.
        EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 1) << notes;
        EXPECT_NE(notes.find("the defaults are used"), std::string::npos) << notes;
    }
}

TEST(SettingsTest, SavingMakesTheFolderAndReplacesTheFileWhole) {
    ScratchDirectory scratch;
    // Neither config nor config/zeku exists yet, so the first save has to create both levels.
    const std::string path = std::filesystem::current_path().string() + "/config/zeku/settings.ini";
    Settings settings;
    settings.display = {2, true};
    SaveSettings(path, settings);
    // With no earlier file to merge, the save writes exactly what FormatSettings gives without a
    // previous text.
    EXPECT_EQ(ReadFile(path), FormatSettings(settings));
    settings.display = {1, false};
    SaveSettings(path, settings);
    EXPECT_EQ(LoadSettings(path).display.scale, 1);
    // The new text is first written beside the target under this name, and nothing of it may
    // remain after a save.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask strips the file type bits. What is left must be read and write for the owner and
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A save changes the lines of the settings and keeps the player's own:
// comments, settings it does not know, lines that make no sense.
TEST(SettingsTest, SavingKeepsEveryOtherLineOfTheFile) {
    // Three values differ from the defaults. Music and effects stay at 100, which is why the
    // expected texts carry those numbers.
    Settings settings;
    settings.display = {3, true};
    settings.sound.muted = true;
    const struct {
        const char *previous;
        const char *saved;
    } cases[] = {
        // The line that counts (the last) changes, in place.
        {"# my keys\n[display]\nscale = 2\n; big\nscale = 9\nfullscreen = false\n\n"
         "[keys]\nfire = X # comma\n",
         "# my keys\n[display]\nscale = 2\n; big\nscale = 3\nfullscreen = true\n\n"
         "[keys]\nfire = X # comma\n\n[sound]\nmusic = 100\neffects = 100\nmute = true\n"},
        // A missing line joins its section after the section's last setting,
        // before what follows it; unknown sections and lines stay.
        {"[display]\nscale = 1\n\n# sound\n[sound]\nvolume = 11\n[future]\nx = 1\n",
         "[display]\nscale = 3\nfullscreen = true\n\n# sound\n[sound]\nvolume = 11\n"
         "music = 100\neffects = 100\nmute = true\n[future]\nx = 1\n"},
    };
    // A new file: a heading, then each section after a blank line.
    EXPECT_EQ(FormatSettings(settings),
              "# ZEKU's settings, written when you change them while playing.\n\n"
              "[display]\nscale = 3\nfullscreen = true\n\n"
              "[sound]\nmusic = 100\neffects = 100\nmute = true\n");
    for (const auto &c : cases) {
        // Compares the whole text, so a moved blank line or a lost comment fails too.
        EXPECT_EQ(FormatSettings(settings, c.previous), c.saved);
        // In the first row "scale = 2" is still there above the changed line, so reading 3 back
        // relies on the last line winning.
        const Parsed again = Parse(FormatSettings(settings, c.previous));
        EXPECT_EQ(again.settings.display.scale, 3);
        EXPECT_TRUE(again.settings.display.fullScreen);
        EXPECT_TRUE(again.settings.sound.muted);
    }
}

TEST(SettingsTest, AFileThatCannotBeReadIsNotReplaced) {
    ScratchDirectory scratch;
    const std::string path = std::filesystem::current_path().string() + "/settings.ini";
    const std::string huge = "[display]\nscale = 2\n" + std::string(70000, '#');
    WriteFile(path, huge);
    testing::internal::CaptureStderr();
    // A save merges into the text already in the file. When that text cannot be read, writing
    // would lose the player's own lines, so the save gives up with a note and the bytes stay as
    // they were.
    SaveSettings(path, Settings{});
    const std::string notes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(path), huge);
    EXPECT_NE(notes.find("zeku: cannot save the settings"), std::string::npos) << notes;
}

TEST(SettingsTest, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    ScratchDirectory scratch;
    const std::string path = std::filesystem::current_path().string() + "/settings.ini";
    WriteFile(path, "[display]\nscale = 2\n");
    // The temporary file's name is taken by a folder: the new file cannot be made.
    std::filesystem::create_directory(path + ".tmp");
    testing::internal::CaptureStderr();
    SaveSettings(path, Settings{});
    const std::string notes = testing::internal::GetCapturedStderr();
    // The failure comes while making the temporary file, before the real one is touched.
    EXPECT_EQ(ReadFile(path), "[display]\nscale = 2\n");
    EXPECT_NE(notes.find("zeku: cannot save the settings"), std::string::npos) << notes;
}

TEST(SettingsTest, TheSettingsPathFollowsXdgConfigHome) {
    const char *saved = getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv calls below may invalidate the text getenv points to.
    // Afterwards the pointer is only compared with null.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/somewhere", 1);
    EXPECT_EQ(SettingsPath(), "/somewhere/zeku/settings.ini");
    // A relative folder is not used, and the path falls back to .config under the home folder.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(SettingsPath(), HomeFolder() + "/.config/zeku/settings.ini");
    // A variable that was unset is removed again, since setting it to an empty string would not be
    // the same state.
    if (saved != nullptr) {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(SettingsTest, AppliedSettingsReachTheKit) {
    Settings settings;
    settings.display = {3, true};
    settings.sound = {40, 80, true};
    ApplySettings(settings);
    EXPECT_EQ(HeadlessDisplayMode().scale, 3);
    EXPECT_TRUE(HeadlessDisplayMode().fullScreen);
    EXPECT_EQ(HeadlessMusicVolume(), 40);
    EXPECT_EQ(HeadlessEffectVolume(), 80);
    EXPECT_TRUE(kit::IsMuted());
    // Mute and volumes live in the kit and outlast this test, so they go back to their defaults
    // for tests run later in the same process.
    kit::SetMuted(false);
    kit::SetSoundVolumes(100, 100);
}

TEST(SettingsTest, KeysAreKeptAsWrittenAndBoundWhenApplied) {
    // Parsing stores the text after the equals sign without looking up key names. That is why
    // "Nokey" leaves no note here and is reported only by ApplySettings below.
    const Parsed parsed = Parse("[keys]\nfire = X, button 3\nup = W, Nokey\npause =\n");
    EXPECT_EQ(parsed.notes, "");
    EXPECT_EQ(parsed.settings.keys.bindings[kit::ActionFire], "X, button 3");
    EXPECT_EQ(parsed.settings.keys.bindings[kit::ActionUp], "W, Nokey");
    EXPECT_EQ(parsed.settings.keys.bindings[kit::ActionPause], "");

    // Written back as the player wrote them, the unknown key too: the next
    // start reads the same file.
    const std::string written = FormatSettings(parsed.settings);
    // The lines come out with up before fire, although the player wrote fire first.
    EXPECT_NE(written.find("\n[keys]\nup = W, Nokey\nfire = X, button 3\n"), std::string::npos)
        << written;
    EXPECT_EQ(Parse(written).settings.keys.bindings[kit::ActionUp], "W, Nokey");
    // Without bindings of the player's own, no [keys] section is written.
    EXPECT_EQ(FormatSettings(Settings{}).find("[keys]"), std::string::npos);

    testing::internal::CaptureStderr();
    ApplySettings(parsed.settings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zeku: no key named \"Nokey\" for up: skipped\n");
    EXPECT_EQ(kit::DescribeBinding(kit::ActionFire), "X, button 3");
    // The unknown name is dropped and the rest of the list still binds, so up keeps W.
    EXPECT_EQ(kit::DescribeBinding(kit::ActionUp), "W");
    // An empty value does not unbind pause: it keeps the default keys.
    EXPECT_EQ(kit::DescribeBinding(kit::ActionPause), "P, button 6");
    kit::ResetBindings();
}

} // namespace
