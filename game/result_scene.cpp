// The game-over and clear screens: the message, the new-record notice, the
// save, a two-second pause and back to the title.
#include "actors.h"
#include "best_score.h"
#include "kit.h"
#include "media.h"
#include "scenes.h"
#include "texts.h"

void ResultScene(int32_t kind) {
    SetTextSize(60);
    ClearScreen();
    if (kind == SceneClear) {
        PrintText(170, 200, "GAME CLEAR", ColorTable[Red], 0);
    } else {
        PrintText(180, 200, "GAME OVER", ColorTable[Red], 0);
    }
    SetTextSize(30);
    if (bestScore < score) {
        PrintText(210, 270, NewRecordText, ColorTable[White], 0);
    }
    StopMusic();
    PlaySound(SoundTable[kind == SceneClear ? ClearSound : GameOverSound]);
    PresentFrame();
    SaveBestScore();
    // Closing the window ends the pause at once; Escape is not read here.
    WaitMillis(2000);
    SceneNumber = SceneTitle;
}
