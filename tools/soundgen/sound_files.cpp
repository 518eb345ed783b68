#include "sound_files.h"

#include "effects.h"
#include "music.h"
#include "vorbis_codec.h"
#include "wav_encoder.h"

std::vector<SoundFile> MakeSoundFiles() {
    std::vector<SoundFile> files;
    for (const Effect &effect : MakeEffects()) {
        const std::vector<int16_t> pcm = ToPcm16(effect.signal);
        files.push_back({effect.name + ".wav", EncodeWav(pcm, SampleRate), FromPcm16(pcm)});
    }
    for (const Tune &tune : MakeTunes()) {
        std::vector<uint8_t> bytes = EncodeVorbis(tune.signal, SampleRate);
        Signal decoded = DecodeVorbis(bytes);
        files.push_back({tune.name + ".ogg", std::move(bytes), std::move(decoded)});
    }
    return files;
}
