// Start-up, the scene loop and shut-down.
#include "actors.h"
#include "best_score.h"
#include "kit.h"
#include "media.h"
#include "scenes.h"

namespace {

// One scene step; any other scene number runs nothing.
void RunScene(int32_t scene) {
    switch (scene) {
    case SceneTitle:
        TitleScene();
        break;
    case ScenePlay:
        PlayStep();
        break;
    // Both endings share one scene; the number passed on picks the message and the sound.
    case SceneGameOver:
    case SceneClear:
        ResultScene(scene);
        break;
    default:
        break;
    }
}

} // namespace

int32_t RunGame() {
    ChangeWindowMode(1);
    SetWindowTitle("ZEKU");
    // A failed start ends the program here with -1, before anything is loaded.
    if (KitStart() == -1) {
        return -1;
    }
    MakeColors();
    LoadImages();
    LoadSounds();
    InitTemplates();
    SelectDrawTarget(BackBufferTarget);
    LoadBestScore();
    ResetStage();
    SetTextSize(16);

    while (ProcessMessage() == 0 && IsKeyDown(KeyEscape) == 0) {
        ClearScreen();
        // SceneNumber is read afresh each pass, so a scene change takes effect on the next one.
        RunScene(SceneNumber);
        PresentFrame();
    }

    KitFinish();
    return 0;
}
