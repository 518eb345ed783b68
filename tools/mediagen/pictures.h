// The twelve pictures of the game, each drawn by its own function.
#pragma once

#include "painting.h"

// Sprites drawn as pixel grids.
IndexedPicture PlayerIdle();
IndexedPicture PlayerBankRight();
IndexedPicture PlayerBankLeft();
IndexedPicture PlayerShot();
IndexedPicture EnemyShot();
IndexedPicture EnemyA();
IndexedPicture EnemyB();

// Pictures composed from shapes and shading.
Canvas Boss();
Canvas BrokenBoss();
Canvas TitleLettering();
Canvas EnemyFigure();
Canvas PlayerFigure();
