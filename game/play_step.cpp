#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"
#include "scenes.h"

namespace {

// Faller reinforcements come while the boss lives, until this frame.
constexpr int32_t ReinforcementsEnd = 2000;
// One chance in 21 a frame: RandomUpTo(20) must give 1.
constexpr int32_t ReinforcementOdds = 20;
constexpr int32_t ReinforcementSpread = 360;
constexpr int32_t FallerSpeed = 3;
// After this frame a living boss brings a Dasher pair every 100 frames, and a
// destroyed boss lies broken on the field until the clear.
constexpr int32_t LateStageStart = 2000;
constexpr int32_t LateDasherInterval = 100;
constexpr int32_t BrokenBossFrames = 200;

// The fixed stage script, keyed by the frame about to be played.
void RunTimeline() {
    switch (frameCount) {
    case 100:
        SpawnFallers(4, 100, FallerSpeed);
        break;
    case 200:
        SpawnFallers(4, 300, FallerSpeed);
        break;
    case 300:
    case 310:
    case 320:
    case 330:
    case 340:
    case 350:
        SpawnDrifter(0);
        break;
    case 450:
    case 460:
    case 470:
    case 480:
    case 490:
    case 500:
        SpawnDrifter(1);
        break;
    case 600:
    case 650:
    case 800:
    case 850:
        SpawnWeavers();
        break;
    case 900:
    case 910:
    case 920:
    case 930:
    case 940:
    case 950:
    case 1000:
    case 1010:
    case 1020:
    case 1030:
    case 1040:
    case 1050:
        SpawnDrifter(0);
        SpawnDrifter(1);
        break;
    case 1200:
    case 1210:
    case 1220:
    case 1230:
    case 1300:
    case 1310:
    case 1320:
    case 1330:
        SpawnDasherPair();
        break;
    case 1400:
        SummonBoss();
        break;
    default:
        break;
    }
}

void CallReinforcements() {
    if (Boss.alive <= 0) {
        return;
    }
    // The chance is drawn every frame the boss lives, also once reinforcements end.
    const int32_t roll = RandomUpTo(ReinforcementOdds);
    if (roll == 1 && frameCount < ReinforcementsEnd) {
        SpawnFallers(1, FieldLeft + RandomUpTo(ReinforcementSpread), FallerSpeed);
    }
    if (frameCount % LateDasherInterval == 0 && frameCount > LateStageStart) {
        SpawnDasherPair();
    }
}

void UpdateActors() {
    UpdateFallers();
    UpdateWeavers();
    UpdateDashers();
    UpdateDrifters();
    UpdateBoss();
    UpdateEnemyShots(Fallers, FallerShots);
    UpdateEnemyShots(Weavers, WeaverShots);
    UpdateEnemyShots(Drifters, DrifterShots);
    UpdateBossShots();
    UpdatePlayerShots();
    UpdatePlayer();
}

// Black panels on both sides cover whatever strayed under them.
void DrawSidePanels() {
    DrawRect(0, 0, FieldLeft, ScreenHeight, ColorTable[Black], 1);
    DrawRect(FieldRight, 0, ScreenWidth, ScreenHeight, ColorTable[Black], 1);
    DrawRect(0, 0, FieldLeft, ScreenHeight, ColorTable[Green], 0);
    DrawRect(FieldRight, 0, ScreenWidth, ScreenHeight, ColorTable[Green], 0);
}

// The broken boss stays where it fell, over the panels and the display, and
// counts down to the clear in its phase.
void ShowBrokenBoss() {
    if (Boss.alive >= 1 || frameCount <= LateStageStart) {
        return;
    }
    DrawImage(Boss.x, Boss.y, ImageTable[BrokenBossImage], 1);
    Boss.phase += 1;
    if (Boss.phase > BrokenBossFrames) {
        SceneNumber = SceneClear;
    }
}

} // namespace

void PlayStep() {
    if (frameCount == 0) {
        PlayMusic(MusicTable[StageMusic]);
    }
    RunTimeline();
    CallReinforcements();
    UpdateActors();
    ResolveCollisions();
    DrawSidePanels();
    DrawHud();
    frameCount += 1;
    ShowBrokenBoss();
    // Tested last, so defeat wins over a clear decided in the same frame.
    if (Player.alive <= 0) {
        SceneNumber = SceneGameOver;
    }
}
