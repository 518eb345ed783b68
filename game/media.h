// The pictures, sounds and colours the game loads and makes once at start.
#pragma once

#include <cstdint>

// Rows of the ImageTable, in loading order.
enum ImageName : int32_t {
    TitlePicture,
    LeftTitleFigure,
    RightTitleFigure,
    PlayerIdleImage,
    PlayerRightImage,
    PlayerLeftImage,
    PlayerShotImage,
    EnemyShotImage,
    EnemyAImage,
    EnemyBImage,
    BossImage,
    BrokenBossImage,
    ImageCount
};

// Rows of the ColorTable, in making order.
enum ColorName : int32_t { Red, Green, Black, White, DarkGreen, ColorCount };

// Rows of the SoundTable and the MusicTable, in loading order.
enum SoundName : int32_t {
    PlayerShotSound,
    EnemyShotSound,
    EnemyDestroyedSound,
    PlayerHitSound,
    BossHitSound,
    BossDestroyedSound,
    StartSound,
    GameOverSound,
    ClearSound,
    SoundCount
};
enum MusicName : int32_t { TitleMusic, StageMusic, BossMusic, MusicCount };

extern int32_t ImageTable[ImageCount];
extern int32_t ColorTable[ColorCount];
// The file of each ImageTable row, as the game names it.
extern const char *const ImagePaths[ImageCount];

extern int32_t SoundTable[SoundCount];
extern int32_t MusicTable[MusicCount];
extern const char *const SoundPaths[SoundCount];
extern const char *const MusicPaths[MusicCount];

void MakeColors();
void LoadImages();
void LoadSounds();
