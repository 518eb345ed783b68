// The title screen: two figures fly in from the sides and come back to rest,
// the title picture and the prompt appear, and a new fire press starts a game.
#include "actors.h"
#include "kit.h"
#include "media.h"
#include "scenes.h"
#include "texts.h"

namespace {

constexpr int32_t FigureY = 280;
constexpr int32_t FlightFrames = 60;

bool TitleMayGoOn() {
    return ProcessMessage() == 0 && IsKeyDown(KeyEscape) == 0;
}

} // namespace

void TitleScene() {
    int32_t leftX = -200;
    int32_t rightX = 641;
    int32_t step = 0;

    padState = ReadPad(PadOneAndKeyboard);
    SetTextSize(16);
    PlayMusic(MusicTable[TitleMusic]);

    // The fire press that ended the last screen may still be held: wait until
    // every pad bit is released, so only a new press starts the game.
    while (TitleMayGoOn() && padState != 0) {
        padState = ReadPad(PadOneAndKeyboard);
    }

    while (TitleMayGoOn() && (padState & PadFire) == 0) {
        ClearScreen();
        padState = ReadPad(PadOneAndKeyboard);
        // Each figure slows by a pixel a frame, turns after 40 frames and
        // drifts back: the left one rests at 430, the right one at 11.
        if (step < FlightFrames) {
            leftX += 40 - step;
            rightX -= 40 - step;
            step += 1;
        }
        // The title picture from the 41st frame on.
        if (step > 40) {
            DrawImage(20, 20, ImageTable[TitlePicture], 1);
        }
        if (step == FlightFrames) {
            PrintText(240, 440, "Please [Z] Key", ColorTable[White], 0);
        }
        DrawImage(leftX, FigureY, ImageTable[LeftTitleFigure], 1);
        DrawImage(rightX, FigureY, ImageTable[RightTitleFigure], 1);
        PrintFormatted(510, 5, ColorTable[White], BestScoreFormat, bestScore);
        PresentFrame();
    }

    if ((padState & PadFire) != 0) {
        PlaySound(SoundTable[StartSound]);
    }
    // Also when the window is closing or Escape is down: the scene loop stops
    // at its own test. Each game starts from a fresh seed, so that a replay of
    // it needs only that seed and its pad.
    ReseedRandom();
    ResetStage();
    SceneNumber = ScenePlay;
}
