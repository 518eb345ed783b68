// The scenes the scene loop runs, one step a pass, chosen by SceneNumber.
#pragma once

#include <cstdint>

// The whole title screen, in its own frame loop; ends with SceneNumber = 1.
void TitleScene();
// One frame of play.
void PlayStep();
// The game-over or clear screen with the save and the two-second pause.
void ResultScene(int32_t kind);

// The start-up order and the scene loop; the program's exit code.
int32_t RunGame();
