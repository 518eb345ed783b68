// The pictures and colours the game loads and makes once at start.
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

extern int32_t ImageTable[ImageCount];
extern int32_t ColorTable[ColorCount];
// The file of each ImageTable row, as the game names it.
extern const char *const ImagePaths[ImageCount];

void MakeColors();
void LoadImages();
