// The committed sound files of media/, decoded as a player hears them and
// measured with the EBU R128 meter, against the mix written down in the
// generator (tools/soundgen/mix.h): one loudness for the music, each effect
// at its level against it, the result phrases standing out by no more than
// 4 LU, no true peak over -1 dBTP.
#include "loudness.h"
#include "mix.h"
#include "vorbis_codec.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

const std::string MediaDir = ZEKU_SOURCE_DIR "/media/";

// 16-bit mono at the generator's rate, through SDL's reader; empty otherwise.
Signal ReadWav(const std::string &path) {
    SDL_AudioSpec audioFormat;
    Uint8 *bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &audioFormat, &bytes, &length) == nullptr) {
        return {};
    }
    Signal signal;
    if (audioFormat.format == AUDIO_S16LSB && audioFormat.channels == 1 &&
        audioFormat.freq == SampleRate) {
        const auto *samples = reinterpret_cast<const int16_t *>(bytes);
        for (Uint32 i = 0; i < length / 2; ++i) {
            signal.push_back(static_cast<float>(samples[i] / 32768.0));
        }
    }
    SDL_FreeWAV(bytes);
    return signal;
}

Signal ReadOgg(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return DecodeVorbis(bytes);
}

// Every sound file of media/, by its name without the extension.
struct Measured {
    std::map<std::string, Loudness> effects, music;
};

const Measured &MeasuredMedia() {
    static const Measured measured = [] {
        Measured all;
        for (const auto &entry : std::filesystem::directory_iterator(MediaDir)) {
            const std::string extension = entry.path().extension();
            const std::string name = entry.path().stem();
            if (extension == ".wav" || extension == ".ogg") {
                const Signal sound =
                    extension == ".wav" ? ReadWav(entry.path()) : ReadOgg(entry.path());
                EXPECT_FALSE(sound.empty()) << entry.path() << " does not decode";
                (extension == ".wav" ? all.effects : all.music)[name] = MeasureMono(sound);
            }
        }
        return all;
    }();
    return measured;
}

TEST(Mix, EveryTuneHasTheOneMusicLoudness) {
    const auto &music = MeasuredMedia().music;
    ASSERT_EQ(music.size(), 3u);
    double quietest = 0, loudest = -100;
    for (const auto &[name, loudness] : music) {
        EXPECT_NEAR(loudness.integrated, MusicLoudness, MusicTolerance) << name;
        quietest = std::min(quietest, loudness.integrated);
        loudest = std::max(loudest, loudness.integrated);
    }
    EXPECT_LE(loudest - quietest, 1.0) << "between the tunes";
}

TEST(Mix, EveryEffectSitsAtItsLevelAgainstTheMusic) {
    const auto &effects = MeasuredMedia().effects;
    EXPECT_EQ(effects.size(), std::size(EffectLevels)) << "one level for every effect";
    for (const auto &[name, loudness] : effects) {
        const EffectLevel *level = FindEffectLevel(name);
        ASSERT_NE(level, nullptr) << name << " has no level in the mix";
        EXPECT_NEAR(loudness.shortTermMax - MusicLoudness, level->overMusic, EffectTolerance)
            << name;
    }
}

// The end of a game is heard over the music that stops for it, and does not
// make the player reach for the volume.
TEST(Mix, TheResultPhrasesStandOutWithoutJumping) {
    for (const char *name : {"game_over", "clear"}) {
        const Loudness &phrase = MeasuredMedia().effects.at(name);
        EXPECT_GT(phrase.shortTermMax, MusicLoudness) << name;
        EXPECT_LE(phrase.shortTermMax, MusicLoudness + 4) << name;
    }
}

TEST(Mix, NoFilePeaksAboveMinusOneDbtp) {
    for (const auto *group : {&MeasuredMedia().effects, &MeasuredMedia().music}) {
        for (const auto &[name, loudness] : *group) {
            EXPECT_LE(loudness.truePeak, HighestTruePeak) << name;
        }
    }
}

} // namespace
