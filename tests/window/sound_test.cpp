// The window backend's sound on SDL's dummy audio driver, which plays into
// nothing: the game's own files load, a damaged one fails alone with one
// report line, and without a working audio driver everything is silent.
#include "../unit/scratch_file.h"
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string MediaPath(const char *name) {
    return std::string(ZEKU_SOURCE_DIR) + "/media/" + name;
}

std::string FileBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Opens the sound on the named audio driver, reporting what it printed.
class SoundTest : public testing::Test {
  protected:
    void TearDown() override {
        sdlkit::CloseSound();
        kit::SetMuted(false);
        unsetenv("SDL_AUDIODRIVER");
    }
    static bool Open(const char *driver, std::string &report) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        testing::internal::CaptureStderr();
        const bool opened = sdlkit::OpenSound();
        report = testing::internal::GetCapturedStderr();
        return opened;
    }
};

TEST_F(SoundTest, TheGamesFilesLoadAndADamagedFileFailsAloneWithOneLine) {
    std::string report;
    ASSERT_TRUE(Open("dummy", report)) << report;
    EXPECT_EQ(report, "");
    const std::string wav = FileBytes(MediaPath("player_shot.wav"));
    const std::string ogg = FileBytes(MediaPath("title.ogg"));
    const struct {
        const char *name;
        std::string bytes;
        bool isMusic;
    } damaged[] = {
        {"empty.wav", "", false},
        {"cut_header.wav", wav.substr(0, 30), false},
        {"not_a_sound.wav", "hello, this is text and not a sound at all", false},
        {"rate_4_mhz.wav", wav.substr(0, 24) + "\x22\x56\x40\x00" + wav.substr(28, 2000), false},
        {"no_channels.wav", wav.substr(0, 22) + std::string(2, '\0') + wav.substr(24, 2000), false},
        {"empty.ogg", "", true},
        {"rate_4_mhz_music.wav", wav.substr(0, 24) + "\x22\x56\x40\x00" + wav.substr(28, 2000),
         true},
        {"cut_headers.ogg", ogg.substr(0, 200), true},
        {"text.ogg", "OggS but nothing of a stream follows here", true},
    };
    for (const auto &file : damaged) {
        SCOPED_TRACE(file.name);
        const std::string path = WriteScratchFile(file.name, file.bytes);
        testing::internal::CaptureStderr();
        const int32_t handle = file.isMusic ? LoadMusic(path.c_str()) : LoadSound(path.c_str());
        const std::string line = testing::internal::GetCapturedStderr();
        EXPECT_EQ(handle, -1);
        const std::string expected =
            std::string("zeku: cannot load ") + (file.isMusic ? "music " : "sound ") + path + ": ";
        EXPECT_EQ(line.rfind(expected, 0), 0u) << line;
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(PlaySound(handle), 0);
        EXPECT_EQ(PlayMusic(handle), 0);
    }
    // A cut file plays what it has, however long its chunks claim to be.
    std::string claimsTooMuch = wav.substr(0, 1000);
    claimsTooMuch.replace(40, 4, "\xff\xff\xff\x7f");
    EXPECT_GE(LoadSound(WriteScratchFile("cut.wav", claimsTooMuch).c_str()), 0);

    const int32_t shot = LoadSound(MediaPath("player_shot.wav").c_str());
    const int32_t music = LoadMusic(MediaPath("stage.ogg").c_str());
    EXPECT_GE(shot, 0);
    EXPECT_GE(music, 0);
    EXPECT_EQ(PlaySound(shot), 0);
    EXPECT_EQ(PlayMusic(music), 0);
    EXPECT_EQ(StopMusic(), 0);
}

// Inputs with which fuzzing found faults: a data chunk claiming 2 GB (with
// and without the RIFF header), a 4 MHz sample rate, a reader left open, an
// empty file. The first loads, cut to what it holds, as a sound and as music;
// the second as a sound (the music loader wants the header); the others fail;
// nothing is left behind.
TEST_F(SoundTest, EarlierFuzzFindingsLoadOrFailCleanly) {
    std::string report;
    ASSERT_TRUE(Open("dummy", report)) << report;
    const std::string folder = std::string(ZEKU_SOURCE_DIR) + "/tests/fixtures/fuzz/load_sound/";
    const struct {
        const char *name;
        bool loadsAsSound;
        bool loadsAsMusic;
    } findings[] = {
        {"data_claims_2_gb.wav", true, true},
        {"bare_wave_claims_2_gb.wav", true, false},
        {"rate_4_mhz.wav", false, false},
        {"nine_bytes_not_riff", false, false},
        {"empty", false, false},
    };
    for (const auto &finding : findings) {
        SCOPED_TRACE(finding.name);
        const std::string path = folder + finding.name;
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSound(path.c_str()) >= 0, finding.loadsAsSound);
        EXPECT_EQ(LoadMusic(path.c_str()) >= 0, finding.loadsAsMusic);
        testing::internal::GetCapturedStderr();
        sdlkit::ReleaseSounds();
    }
}

// SDL allocates what a data chunk claims before it reads: in a file with or
// without its RIFF header, the claim is cut to the bytes that follow.
TEST(WaveCheck, DataChunkClaimsAreCutToTheFile) {
    for (const char *name : {"data_claims_2_gb.wav", "bare_wave_claims_2_gb.wav"}) {
        SCOPED_TRACE(name);
        const std::string bytes =
            FileBytes(std::string(ZEKU_SOURCE_DIR) + "/tests/fixtures/fuzz/load_sound/" + name);
        std::vector<uint8_t> file(bytes.begin(), bytes.end());
        ASSERT_TRUE(sdlkit::PrepareWave(file));
        const char tag[] = "data";
        const auto data = std::search(file.begin(), file.end(), tag, tag + 4);
        ASSERT_LE(data + 8, file.end());
        const size_t at = static_cast<size_t>(data - file.begin()) + 4;
        const uint32_t claimed =
            file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24;
        EXPECT_LE(claimed, file.size() - (at + 4));
    }
}

// ALSA's library writes its own lines about a missing card to standard error
// before SDL gives up on it; the player sees the game's one line alone.
TEST_F(SoundTest, AlsaWithoutASoundCardLeavesOnlyTheGamesLine) {
    std::string report;
    if (Open("alsa", report)) {
        GTEST_SKIP() << "ALSA opens a sound card on this machine";
    }
    EXPECT_EQ(report.rfind("zeku: no sound: ", 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
}

TEST_F(SoundTest, WithoutAWorkingAudioDriverTheGameIsSilentAfterOneLine) {
    std::string report;
    EXPECT_FALSE(Open("no_such_driver", report));
    EXPECT_EQ(report.rfind("zeku: no sound: ", 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSound(MediaPath("player_shot.wav").c_str()), -1);
    EXPECT_EQ(LoadMusic(MediaPath("stage.ogg").c_str()), -1);
    EXPECT_EQ(PlaySound(0), 0);
    EXPECT_EQ(PlayMusic(0), 0);
    EXPECT_EQ(StopMusic(), 0);
    sdlkit::PauseSound();
    sdlkit::ResumeSound();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundTest, MuteFlipsAndVolumesAreKeptWithinRange) {
    std::string report;
    ASSERT_TRUE(Open("dummy", report)) << report;
    kit::SetSoundVolumes(150, -5);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    kit::SetSoundVolumes(50, 100);
    EXPECT_FALSE(kit::IsMuted());
    sdlkit::ToggleMute();
    EXPECT_TRUE(kit::IsMuted());
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    sdlkit::ToggleMute();
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

// A replay's viewer plays the frames it jumps over with the sounds held: no
// effect of theirs is heard, and the music changes only where the frame
// reached wants other music than what plays.
TEST_F(SoundTest, HeldSoundsDropEffectsAndLeaveTheMusicToTheLastAsked) {
    std::string report;
    ASSERT_TRUE(Open("dummy", report)) << report;
    const int32_t shot = LoadSound(MediaPath("player_shot.wav").c_str());
    const int32_t stage = LoadMusic(MediaPath("stage.ogg").c_str());
    const int32_t boss = LoadMusic(MediaPath("boss.ogg").c_str());
    ASSERT_GE(std::min({shot, stage, boss}), 0);

    kit::HoldSounds(true);
    PlaySound(shot);
    PlayMusic(stage);
    EXPECT_EQ(Mix_Playing(-1), 0) << "an effect of a frame jumped over";
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "music asked for while held";
    kit::HoldSounds(false);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music the frame reached asks for";

    kit::HoldSounds(true);
    StopMusic();
    PlayMusic(boss);
    StopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "stopped while held";
    kit::HoldSounds(false);
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the last ask was to stop";

    kit::ForgetSoundStarts();
    PlaySound(shot);
    EXPECT_EQ(Mix_Playing(-1), 1) << "let go, effects play again";
    StopMusic();
}

} // namespace
