// The mix: how loud each sound file is, as the EBU R128 meter reads it with
// the file played as the game plays it, the same mono samples from both
// speakers. (A meter that reads the file as a single channel shows 3 LU less.)
//
// The three tunes share one integrated loudness, 1 LU under the -23 LUFS
// that consoles ask of a whole game: the effects of play add about that
// much. An effect is rated by its loudest short-term (3 s) loudness, the
// moment a player notices it, against the music: what repeats all the time
// sits well under it, the rare big events nearer, and the result phrases,
// which end a game in place of the music, stand out over it by a couple of
// LU without jumping out.
#pragma once

#include <string>

constexpr double MusicLoudness = -24;  // LUFS, integrated, each tune
constexpr double MusicTolerance = 0.5; // LU either side, as decoded: 1 LU between tunes at most
constexpr double EffectTolerance = 1;  // LU either side of an effect's level
constexpr double HighestTruePeak = -1; // dBTP, every file as decoded

struct EffectLevel {
    const char *name; // the file name without .wav
    double overMusic; // its loudest short-term loudness, LU above the music
};

// The player's shot fires six times a second while Z is held: the stream of
// them reads some 12.5 LU above a single shot, 8.5 LU under the music. Enemy
// shots may come several in a frame and stay in the background.
inline constexpr EffectLevel EffectLevels[] = {
    {"player_shot", -21}, {"enemy_shot", -32}, {"enemy_destroyed", -14},
    {"player_hit", -7},   {"boss_hit", -24},   {"boss_destroyed", -3},
    {"start", -7},        {"game_over", 2},    {"clear", 2},
};

// The level of the effect of that name; null for a name not listed.
inline const EffectLevel *FindEffectLevel(const std::string &name) {
    for (const EffectLevel &level : EffectLevels) {
        if (name == level.name) {
            return &level;
        }
    }
    return nullptr;
}
