/*
 * Searches a scripted game for its most crowded boss frame, then plays that frame once more to
 * count its draws. TakeSnapshot and RestoreSnapshot carry the game's globals out and back, so the
 * frame can be run again from the same start. Both walk Pools in one order, which ties each
 * snapshot slot to its pool.
 */
#include "busiest_frame.h"

#include "core/kit_core.h"
#include "headless/headless.h"
#include "kit.h"
#include "scenes.h"

#include <algorithm>

namespace {

// The boss enters at frame 1400; its fight is searched up to here.
constexpr int32_t SearchEnd = 2000;
constexpr int32_t Lives = 5;

ActorPool *const Pools[] = {&PlayerShots, &Fallers,     &Weavers,      &Dashers,  &Drifters,
                            &FallerShots, &WeaverShots, &DrifterShots, &BossShots};
// A pool added above needs a slot in PlaySnapshot too, or the copies would run past its end.
static_assert(std::size(Pools) == std::size(PlaySnapshot{}.pools));

int32_t LiveActors() {
    // The boss stands outside Pools, so it is counted apart.
    int32_t live = Boss.alive > 0 ? 1 : 0;
    for (ActorPool *pool : Pools) {
        live += static_cast<int32_t>(std::count_if(std::begin(*pool), std::end(*pool),
                                                   [](const Actor &a) { return a.alive > 0; }));
    }
    return live;
}

int32_t spritesDrawn = 0;
int32_t textsDrawn = 0;

void CountDraw(const kit::DrawCall &call) {
    spritesDrawn += call.kind == kit::DrawCall::Image ? 1 : 0;
    textsDrawn += call.kind == kit::DrawCall::Text ? 1 : 0;
}

} // namespace

PlaySnapshot TakeSnapshot() {
    PlaySnapshot snapshot;
    snapshot.player = Player;
    snapshot.boss = Boss;
    for (size_t p = 0; p < std::size(Pools); ++p) {
        std::copy(std::begin(*Pools[p]), std::end(*Pools[p]), snapshot.pools[p]);
    }
    snapshot.sceneNumber = SceneNumber;
    snapshot.score = score;
    snapshot.frameCount = frameCount;
    snapshot.fireCooldown = fireCooldown;
    snapshot.padState = padState;
    return snapshot;
}

void RestoreSnapshot(const PlaySnapshot &snapshot) {
    Player = snapshot.player;
    Boss = snapshot.boss;
    for (size_t p = 0; p < std::size(Pools); ++p) {
        std::copy(std::begin(snapshot.pools[p]), std::end(snapshot.pools[p]), *Pools[p]);
    }
    SceneNumber = snapshot.sceneNumber;
    score = snapshot.score;
    frameCount = snapshot.frameCount;
    fireCooldown = snapshot.fireCooldown;
    padState = snapshot.padState;
}

BusiestFrame FindBusiestFrame() {
    ResetStage();
    SceneNumber = ScenePlay;
    HeadlessSetPad(PadFire);
    BusiestFrame busiest{};
    // The search ends only because PlayStep moves frameCount on.
    while (frameCount < SearchEnd) {
        // Refilled before each step, so that losses cannot add up over the search.
        Player.alive = Lives;
        const int32_t live = LiveActors();
        // Strictly more, so the earliest of equally crowded frames is kept.
        if (Boss.alive > 0 && live > busiest.actors) {
            busiest.before = TakeSnapshot();
            busiest.frame = frameCount;
            busiest.actors = live;
        }
        ClearScreen();
        PlayStep();
    }
    // Once more, watched, to count what it draws.
    RestoreSnapshot(busiest.before);
    spritesDrawn = textsDrawn = 0;
    kit::SetDrawObserver(CountDraw);
    ClearScreen();
    PlayStep();
    kit::SetDrawObserver(nullptr);
    busiest.sprites = spritesDrawn;
    busiest.texts = textsDrawn;
    // The counting pass moved the play state on; callers get it back as the frame starts.
    RestoreSnapshot(busiest.before);
    return busiest;
}
