#include "media.h"

#include "kit.h"

int32_t ImageTable[ImageCount];
int32_t ColorTable[ColorCount];
int32_t SoundTable[SoundCount];
int32_t MusicTable[MusicCount];

// The separator is a forward slash here; the pictures live under media/ in the
// working directory.
const char *const ImagePaths[ImageCount] = {
    "media/title.jpg",     "media/nalto03.jpg",   "media/varnoki04.jpg", "media/varnoki00.bmp",
    "media/varnoki01.bmp", "media/varnoki02.bmp", "media/varnoki03.bmp", "media/nalto02.bmp",
    "media/nalto00.bmp",   "media/nalto01.bmp",   "media/nalto04.jpg",   "media/nalto04_break.jpg",
};

const char *const SoundPaths[SoundCount] = {
    "media/player_shot.wav", "media/enemy_shot.wav", "media/enemy_destroyed.wav",
    "media/player_hit.wav",  "media/boss_hit.wav",   "media/boss_destroyed.wav",
    "media/start.wav",       "media/game_over.wav",  "media/clear.wav",
};
const char *const MusicPaths[MusicCount] = {"media/title.ogg", "media/stage.ogg", "media/boss.ogg"};

void MakeColors() {
    ColorTable[Red] = MakeColor(255, 0, 0);
    ColorTable[Green] = MakeColor(0, 255, 0);
    ColorTable[Black] = MakeColor(0, 0, 0);
    ColorTable[White] = MakeColor(255, 255, 255);
    ColorTable[DarkGreen] = MakeColor(0, 100, 0);
}

// A picture that cannot be loaded keeps the failed handle; drawing it draws nothing.
void LoadImages() {
    for (int32_t row = 0; row < ImageCount; ++row) {
        ImageTable[row] = LoadImage(ImagePaths[row]);
    }
}

// Like a picture, a sound that cannot be loaded keeps the failed handle and
// plays nothing.
void LoadSounds() {
    for (int32_t row = 0; row < SoundCount; ++row) {
        SoundTable[row] = LoadSound(SoundPaths[row]);
    }
    for (int32_t row = 0; row < MusicCount; ++row) {
        MusicTable[row] = LoadMusic(MusicPaths[row]);
    }
}
