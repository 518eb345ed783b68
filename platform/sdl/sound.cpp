// Sound through SDL_mixer: effects on a pool of mixing channels, one music
// stream that loops. Without a working audio device the game plays silently:
// one line says so, every load gives -1 and every play does nothing.
#include "core/kit_core.h"
#include "kit.h"
#include "kit_setup.h"
#include "sdl/sdl_backend.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

// In the browser no sound plays before the player's first key press, and
// setting it up (the page's audio context and SDL's output) held the title's
// first frame back by half a second: there the sound opens at that press, and
// what the game loaded and started until then is loaded and started then.
// The page carries its effects as Ogg Vorbis, at a seventh of the bytes of the
// desktop's WAV files: an effect named "x.wav" is read from "x.ogg" there.
#if defined(__EMSCRIPTEN__)
constexpr bool OpensAtFirstPress = true;
constexpr bool EffectsAsVorbis = true;
#else
constexpr bool OpensAtFirstPress = false;
constexpr bool EffectsAsVorbis = false;
#endif

bool audioOpen = false;
bool waitingForPress = false;
// SDL's audio stays set up after a device that would not open until the game
// closes: taking it down joins SDL's device-watching thread, which sleeps up
// to a tenth of a second between looks and held the first frame back.
bool audioSetUp = false;
std::vector<std::string> soundPaths; // loaded while waiting, by handle
std::vector<std::string> musicPaths;
int32_t musicStarted = -1; // started while waiting

// While held (HoldSounds), the music asked for, and the one playing.
bool soundsHeld = false;
int32_t musicAsked = -1;
int32_t musicPlaying = -1;
Mix_Chunk *sounds[MaxSounds];
int32_t soundCount = 0;
Mix_Music *tunes[MaxMusic];
std::vector<uint8_t> musicFiles[MaxMusic];
SDL_RWops *musicReaders[MaxMusic];
int32_t musicCount = 0;

int32_t effectVolume = 100; // percent
int32_t musicVolume = 100;
bool muted = false;
kit::MuteListener muteListener = nullptr;

int MixerVolume(int32_t percent) {
    return muted ? 0 : std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

void ApplyVolumes() {
    if (audioOpen) {
        Mix_Volume(-1, MixerVolume(effectVolume));
        Mix_VolumeMusic(MixerVolume(musicVolume));
    }
}

// Sound files are read whole, and at most this big: the game's largest is
// under 300 kB. What is of no use to SDL is taken out or refused first.
constexpr size_t MaxSoundFileBytes = 16 << 20;

// The file's bytes ready for SDL, looked up like a picture; false, with one
// report line, when it cannot be read or played. `kind` is "sound" or "music".
bool ReadSoundFile(const char *kind, const char *path, std::vector<uint8_t> &bytes) {
    std::FILE *file = kit::OpenPicture(path);
    if (file == nullptr) {
        kit::ReportFailure("cannot load %s %s: %s", kind, path, std::strerror(errno));
        return false;
    }
    bytes.clear();
    uint8_t block[1 << 16];
    size_t got = 0;
    while (bytes.size() <= MaxSoundFileBytes &&
           (got = std::fread(block, 1, sizeof block, file)) > 0) {
        bytes.insert(bytes.end(), block, block + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    const char *reason = nullptr;
    if (failed) {
        reason = "read error";
    } else if (bytes.empty()) {
        reason = "the file is empty";
    } else if (bytes.size() > MaxSoundFileBytes) {
        reason = "larger than 16 MB";
    } else if (!sdlkit::PrepareWave(bytes)) {
        reason = "its sample rate or channel count is out of range";
    }
    if (reason != nullptr) {
        kit::ReportFailure("cannot load %s %s: %s", kind, path, reason);
        return false;
    }
    return true;
}

SDL_RWops *ReadFrom(const std::vector<uint8_t> &bytes) {
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

// Where the effect the game names is read from.
std::string EffectFile(const char *path) {
    std::string file = path;
    constexpr std::string_view Wave = ".wav";
    if (EffectsAsVorbis && file.size() >= Wave.size() &&
        file.compare(file.size() - Wave.size(), Wave.size(), Wave) == 0) {
        file.replace(file.size() - Wave.size(), Wave.size(), ".ogg");
    }
    return file;
}

// An effect, decoded whole: the file's bytes are not kept. Null, with one
// report line, when it cannot be.
Mix_Chunk *ReadEffect(const char *name) {
    const std::string path = EffectFile(name);
    std::vector<uint8_t> file;
    if (!ReadSoundFile("sound", path.c_str(), file)) {
        return nullptr;
    }
    // The reader is closed here whatever happens (SDL_mixer may leave it open
    // when it does not know the format).
    SDL_RWops *reader = ReadFrom(file);
    Mix_Chunk *chunk = Mix_LoadWAV_RW(reader, 0);
    SDL_RWclose(reader);
    if (chunk == nullptr) {
        kit::ReportFailure("cannot load sound %s: %s", path.c_str(), Mix_GetError());
    }
    return chunk;
}

// Music into its slot: decoded as it plays, from the bytes and the reader
// kept beside it, which are released with it. False, with one report line,
// when it cannot be.
bool ReadMusic(const char *path, int32_t slot) {
    std::vector<uint8_t> &file = musicFiles[slot];
    if (!ReadSoundFile("music", path, file)) {
        return false;
    }
    SDL_RWops *reader = ReadFrom(file);
    Mix_Music *music = Mix_LoadMUS_RW(reader, 0);
    if (music == nullptr) {
        SDL_RWclose(reader);
        file = {};
        kit::ReportFailure("cannot load music %s: %s", path, Mix_GetError());
        return false;
    }
    tunes[slot] = music;
    musicReaders[slot] = reader;
    return true;
}

bool OpenAudio();

// The first key press in the browser: the sound opens, and what the game
// loaded and started meanwhile is loaded and started. A file that cannot be
// loaded keeps its handle and plays nothing.
void OpenAfterWaiting() {
    waitingForPress = false;
    if (!OpenAudio()) {
        soundCount = musicCount = 0;
    }
    for (int32_t i = 0; i < soundCount; ++i) {
        sounds[i] = ReadEffect(soundPaths[static_cast<size_t>(i)].c_str());
    }
    for (int32_t i = 0; i < musicCount; ++i) {
        if (!ReadMusic(musicPaths[static_cast<size_t>(i)].c_str(), i)) {
            tunes[i] = nullptr;
            musicReaders[i] = nullptr;
        }
    }
    soundPaths.clear();
    musicPaths.clear();
    if (musicStarted >= 0 && musicStarted < musicCount && tunes[musicStarted] != nullptr) {
        Mix_PlayMusic(tunes[musicStarted], -1);
    }
    musicStarted = -1;
}

bool OpenAudio() {
#if !defined(__EMSCRIPTEN__)
    if (!audioSetUp) {
        sdlkit::KeepAlsaMessagesOff();
    }
#endif
    if (!audioSetUp && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kit::ReportFailure("no sound: %s", SDL_GetError());
        return false;
    }
    audioSetUp = true;
    if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, BufferSamples) != 0) {
        kit::ReportFailure("no sound: %s", Mix_GetError());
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

} // namespace

bool sdlkit::OpenSound() {
    if (audioOpen || waitingForPress) {
        return true;
    }
    if (OpensAtFirstPress) {
        waitingForPress = true;
        return true;
    }
    return OpenAudio();
}

void sdlkit::NoteKeyPressed() {
    if (waitingForPress) {
        OpenAfterWaiting();
    }
}

void sdlkit::ReleaseSounds() {
    soundPaths.clear();
    musicPaths.clear();
    musicStarted = -1;
    if (!audioOpen) {
        soundCount = musicCount = 0;
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (int32_t i = 0; i < soundCount; ++i) {
        if (sounds[i] != nullptr) {
            Mix_FreeChunk(sounds[i]);
        }
    }
    for (int32_t i = 0; i < musicCount; ++i) {
        if (tunes[i] != nullptr) {
            Mix_FreeMusic(tunes[i]);
            SDL_RWclose(musicReaders[i]);
        }
        musicFiles[i] = {};
    }
    soundCount = 0;
    musicCount = 0;
}

void sdlkit::CloseSound() {
    waitingForPress = false;
    ReleaseSounds();
    if (audioOpen) {
        Mix_CloseAudio();
        Mix_Quit();
        audioOpen = false;
    }
    if (audioSetUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSetUp = false;
    }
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
    if (muteListener != nullptr) {
        muteListener(muted);
    }
}

void kit::SetMuteListener(MuteListener listener) {
    muteListener = listener;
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
    if (!(audioOpen || waitingForPress) || soundCount == MaxSounds || path == nullptr) {
        return -1;
    }
    if (waitingForPress) {
        soundPaths.emplace_back(path);
        return soundCount++;
    }
    Mix_Chunk *chunk = ReadEffect(path);
    if (chunk == nullptr) {
        return -1;
    }
    sounds[soundCount] = chunk;
    return soundCount++;
}

int32_t PlaySound(int32_t sound) {
    if (soundsHeld || !audioOpen || sound < 0 || sound >= soundCount || sounds[sound] == nullptr ||
        muted || !kit::IsFirstStartThisFrame(sound)) {
        return 0;
    }
    // With every channel busy the new sound is dropped: the ones playing are
    // never cut short.
    Mix_PlayChannel(-1, sounds[sound], 0);
    return 0;
}

int32_t LoadMusic(const char *path) {
    if (!(audioOpen || waitingForPress) || musicCount == MaxMusic || path == nullptr) {
        return -1;
    }
    if (waitingForPress) {
        musicPaths.emplace_back(path);
        return musicCount++;
    }
    if (!ReadMusic(path, musicCount)) {
        return -1;
    }
    return musicCount++;
}

int32_t PlayMusic(int32_t music) {
    if (music < 0 || music >= musicCount) {
        return 0;
    }
    if (soundsHeld) {
        musicAsked = music;
        return 0;
    }
    musicPlaying = music;
    if (waitingForPress) {
        musicStarted = music;
    } else if (tunes[music] != nullptr) {
        Mix_PlayMusic(tunes[music], -1);
    }
    return 0;
}

int32_t StopMusic() {
    if (soundsHeld) {
        musicAsked = -1;
        return 0;
    }
    musicPlaying = -1;
    musicStarted = -1;
    if (audioOpen) {
        Mix_HaltMusic();
    }
    return 0;
}

void kit::HoldSounds(bool held) {
    if (held == soundsHeld) {
        return;
    }
    soundsHeld = held;
    if (held) {
        musicAsked = musicPlaying;
    } else if (musicAsked != musicPlaying) {
        if (musicAsked >= 0) {
            PlayMusic(musicAsked);
        } else {
            StopMusic();
        }
    }
}
