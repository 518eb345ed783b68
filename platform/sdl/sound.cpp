// Sound through SDL_mixer: effects on a pool of mixing channels, one music
// stream that loops. Without a working audio device the game plays silently:
// one line says so, every load gives -1 and every play does nothing.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

#include <SDL_mixer.h>

#include <algorithm>

namespace {

constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
// About 12 ms of sound a buffer: an effect is heard within the frame of its
// event.
constexpr int BufferSamples = 512;
// A volley, the enemy shots and a few explosions overlap without one cutting
// another off.
constexpr int MixingChannels = 32;
constexpr int32_t MaxSounds = 32;
constexpr int32_t MaxMusic = 8;

bool audioOpen = false;
Mix_Chunk *sounds[MaxSounds];
int32_t soundCount = 0;
Mix_Music *tunes[MaxMusic];
int32_t musicCount = 0;

int32_t effectVolume = 100; // percent
int32_t musicVolume = 100;
bool muted = false;

int MixerVolume(int32_t percent) {
    return muted ? 0 : std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

void ApplyVolumes() {
    if (audioOpen) {
        Mix_Volume(-1, MixerVolume(effectVolume));
        Mix_VolumeMusic(MixerVolume(musicVolume));
    }
}

} // namespace

bool sdlkit::OpenSound() {
    if (audioOpen) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kit::ReportFailure("no sound: %s", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, BufferSamples) != 0) {
        kit::ReportFailure("no sound: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        kit::ReportFailure("no music: cannot decode Ogg Vorbis: %s", Mix_GetError());
    }
    Mix_AllocateChannels(MixingChannels);
    audioOpen = true;
    ApplyVolumes();
    return true;
}

void sdlkit::CloseSound() {
    if (!audioOpen) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (int32_t i = 0; i < soundCount; ++i) {
        Mix_FreeChunk(sounds[i]);
    }
    for (int32_t i = 0; i < musicCount; ++i) {
        Mix_FreeMusic(tunes[i]);
    }
    soundCount = 0;
    musicCount = 0;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioOpen = false;
}

void sdlkit::PauseSound() {
    if (audioOpen) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    }
}

void sdlkit::ResumeSound() {
    if (audioOpen) {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void sdlkit::ToggleMute() {
    kit::SetMuted(!muted);
}

void kit::SetSoundVolumes(int32_t musicPercent, int32_t effectPercent) {
    musicVolume = std::clamp(musicPercent, 0, 100);
    effectVolume = std::clamp(effectPercent, 0, 100);
    ApplyVolumes();
}

void kit::SetMuted(bool mute) {
    muted = mute;
    ApplyVolumes();
}

bool kit::IsMuted() {
    return muted;
}

int32_t LoadSound(const char *path) {
    if (!audioOpen || soundCount == MaxSounds || path == nullptr) {
        return -1;
    }
    Mix_Chunk *chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
        kit::ReportFailure("cannot load sound %s: %s", path, Mix_GetError());
        return -1;
    }
    sounds[soundCount] = chunk;
    return soundCount++;
}

int32_t PlaySound(int32_t sound) {
    if (sound < 0 || sound >= soundCount || muted || !kit::IsFirstStartThisFrame(sound)) {
        return 0;
    }
    // With every channel busy the new sound is dropped: the ones playing are
    // never cut short.
    Mix_PlayChannel(-1, sounds[sound], 0);
    return 0;
}

int32_t LoadMusic(const char *path) {
    if (!audioOpen || musicCount == MaxMusic || path == nullptr) {
        return -1;
    }
    Mix_Music *music = Mix_LoadMUS(path);
    if (music == nullptr) {
        kit::ReportFailure("cannot load music %s: %s", path, Mix_GetError());
        return -1;
    }
    tunes[musicCount] = music;
    return musicCount++;
}

int32_t PlayMusic(int32_t music) {
    if (music < 0 || music >= musicCount) {
        return 0;
    }
    Mix_PlayMusic(tunes[music], -1);
    return 0;
}

int32_t StopMusic() {
    if (audioOpen) {
        Mix_HaltMusic();
    }
    return 0;
}
