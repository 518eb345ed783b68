// The headless backend's sound: nothing is heard; every sound started and
// every change of music is recorded with the file's name.
#include "headless/sound_record.h"
#include "core/kit_core.h"
#include "headless/headless.h"
#include "kit.h"
#include "kit_setup.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> soundNames;
std::vector<std::string> musicNames;
std::vector<HeadlessSoundCall> soundCalls;
int32_t musicVolume = 100;
int32_t effectVolume = 100;
bool muted = false;

// "media/player_shot.wav" is recorded as "player_shot".
std::string NameOf(const char *path) {
    std::string name = path;
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

// A file that cannot be opened gives -1, as in the real backend; it is looked
// up like a picture.
int32_t Load(const char *path, std::vector<std::string> &names) {
    std::FILE *file = path != nullptr ? kit::OpenPicture(path) : nullptr;
    if (file == nullptr) {
        return -1;
    }
    std::fclose(file);
    names.push_back(NameOf(path));
    return static_cast<int32_t>(names.size()) - 1;
}

bool IsHandle(int32_t handle, const std::vector<std::string> &names) {
    return handle >= 0 && static_cast<size_t>(handle) < names.size();
}

} // namespace

const std::vector<HeadlessSoundCall> &HeadlessSoundCalls() {
    return soundCalls;
}
void HeadlessClearSoundCalls() {
    soundCalls.clear();
}
void headless::ClearSoundRecord() {
    soundCalls.clear();
    kit::ForgetSoundStarts();
}
void headless::ReleaseSounds() {
    soundNames.clear();
    musicNames.clear();
}
int32_t HeadlessMusicVolume() {
    return musicVolume;
}
int32_t HeadlessEffectVolume() {
    return effectVolume;
}

void kit::SetSoundVolumes(int32_t musicPercent, int32_t effectPercent) {
    musicVolume = musicPercent < 0 ? 0 : musicPercent > 100 ? 100 : musicPercent;
    effectVolume = effectPercent < 0 ? 0 : effectPercent > 100 ? 100 : effectPercent;
}
void kit::SetMuted(bool mute) {
    muted = mute;
}
bool kit::IsMuted() {
    return muted;
}
// No M key here: the listener is never told.
void kit::SetMuteListener(MuteListener) {}

int32_t LoadSound(const char *path) {
    return Load(path, soundNames);
}

int32_t PlaySound(int32_t sound) {
    if (IsHandle(sound, soundNames) && !muted && kit::IsFirstStartThisFrame(sound)) {
        soundCalls.push_back({HeadlessSoundCall::Effect, soundNames[static_cast<size_t>(sound)]});
    }
    return 0;
}

int32_t LoadMusic(const char *path) {
    return Load(path, musicNames);
}

int32_t PlayMusic(int32_t music) {
    if (IsHandle(music, musicNames)) {
        soundCalls.push_back({HeadlessSoundCall::Music, musicNames[static_cast<size_t>(music)]});
    }
    return 0;
}

int32_t StopMusic() {
    soundCalls.push_back({HeadlessSoundCall::MusicStop, ""});
    return 0;
}
