/*
 * Encodes the effects and tunes, decodes them again and measures what comes back, so that the
 * figures describe what a player hears and not the generator's own signal. MakeSoundFiles lists
 * the effects first and then the tunes. MixFault later holds those stored figures against the mix,
 * choosing the rule by the file's extension.
 */
#include "sound_files.h"

#include "effects.h"
#include "mix.h"
#include "music.h"
#include "vorbis_codec.h"
#include "wav_encoder.h"

#include <cmath>
#include <cstdio>

bool IsMusic(const SoundFile &file) {
    return file.name.size() > 4 && file.name.compare(file.name.size() - 4, 4, ".ogg") == 0;
}

std::vector<SoundFile> MakeSoundFiles() {
    std::vector<SoundFile> files;
    for (const Effect &effect : MakeEffects()) {
        const std::vector<int16_t> pcm = ToPcm16(effect.signal);
        // Back from the rounded 16-bit samples, so that the rounding is part of what is measured.
        Signal decoded = FromPcm16(pcm);
        const Loudness loudness = MeasureMono(decoded);
        files.push_back(
            {effect.name + ".wav", EncodeWav(pcm, SampleRate), std::move(decoded), loudness});
    }
    for (const Tune &tune : MakeTunes()) {
        std::vector<uint8_t> bytes = EncodeVorbis(tune.signal, SampleRate);
        Signal decoded = DecodeVorbis(bytes);
        // Measured before the decoded signal is moved into the list.
        const Loudness loudness = MeasureMono(decoded);
        files.push_back({tune.name + ".ogg", std::move(bytes), std::move(decoded), loudness});
    }
    return files;
}

// Only lossy coding and rounding to 16 bits stand between the levels the
// generator sets and these: what they move is checked here.
std::string MixFault(const SoundFile &file) {
    // Stays empty when no check fails, which is how a good file is reported.
    char fault[160] = "";
    if (file.decoded.empty()) {
        return "does not decode";
    }
    // The peak limit holds for music and effects alike and is checked first; only one fault is
    // reported for a file.
    if (file.loudness.truePeak > HighestTruePeak) {
        std::snprintf(fault, sizeof fault, "peaks at %.2f dBTP, above %.0f", file.loudness.truePeak,
                      HighestTruePeak);
    } else if (IsMusic(file)) {
        if (std::fabs(file.loudness.integrated - MusicLoudness) > MusicTolerance) {
            std::snprintf(fault, sizeof fault, "reads %.2f LUFS, not %.0f +- %.1f",
                          file.loudness.integrated, MusicLoudness, MusicTolerance);
        }
    } else {
        // Drops the four characters of ".wav" to get the name the mix lists.
        const EffectLevel *level = FindEffectLevel(file.name.substr(0, file.name.size() - 4));
        if (level == nullptr) {
            return "has no level in the mix";
        }
        // For player_hit this is -24 - 7 = -31 LUFS, so readings from -32 to -30 pass.
        const double wanted = MusicLoudness + level->overMusic;
        if (std::fabs(file.loudness.shortTermMax - wanted) > EffectTolerance) {
            std::snprintf(fault, sizeof fault, "reads %.2f LUFS short-term, not %.1f +- %.1f",
                          file.loudness.shortTermMax, wanted, EffectTolerance);
        }
    }
    return fault;
}
