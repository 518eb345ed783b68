/*
 * Holds the play scene's actors and counters as globals and sets them up in two stages.
 * InitTemplates fills in what stays with a slot across games: speed, picture, sprite size and hit
 * box. ResetStage then starts each game by freeing slots and resetting counters, and leaves those
 * template values alone, so it relies on InitTemplates having run. A slot is in use while its
 * alive is not 0, which is what FindFreeSlot tests.
 */
#include "actors.h"

#include "kit.h"
#include "media.h"

Actor Player;
Actor Boss;
ActorPool PlayerShots, Fallers, Weavers, Dashers, Drifters;
ActorPool FallerShots, WeaverShots, DrifterShots, BossShots;

int32_t SceneNumber = SceneTitle;
int32_t score = 0;
int32_t bestScore = 0;
int32_t frameCount = 0;
int32_t fireCooldown = 0;
int32_t padState = 0;

namespace {

void SetTemplate(Actor &actor, int32_t speed, int32_t image, int32_t width, int32_t height,
                 int32_t hitWidth, int32_t hitHeight) {
    actor.speed = speed;
    actor.image = image;
    actor.width = width;
    actor.height = height;
    actor.hitWidth = hitWidth;
    actor.hitHeight = hitHeight;
}

void SetPoolTemplate(ActorPool &pool, int32_t speed, int32_t image, int32_t width, int32_t height,
                     int32_t hitWidth, int32_t hitHeight) {
    for (Actor &slot : pool) {
        SetTemplate(slot, speed, image, width, height, hitWidth, hitHeight);
    }
}

// Clears alive alone: a freed slot keeps its last position and phase until something overwrites
// them.
void FreeAll(ActorPool &pool) {
    for (Actor &slot : pool) {
        slot.alive = 0;
    }
}

} // namespace

// Handles are copied out of ImageTable here, so a later change to the table does not reach the
// actors. For the Player, a 14 by 33 hit box centred in 40 by 45 leaves 13 pixels at each side and
// 6 above and below.
void InitTemplates() {
    // The craft's picture is chosen every frame by UpdatePlayer.
    SetTemplate(Player, 5, ImageTable[PlayerIdleImage], 40, 45, 14, 33);
    SetPoolTemplate(PlayerShots, 10, ImageTable[PlayerShotImage], 16, 30, 14, 28);
    // SpawnFallers writes the speed of every Faller it places.
    SetPoolTemplate(Fallers, 0, ImageTable[EnemyAImage], 40, 35, 28, 25);
    SetPoolTemplate(Weavers, 5, ImageTable[EnemyAImage], 40, 35, 28, 25);
    SetPoolTemplate(Dashers, 4, ImageTable[EnemyBImage], 40, 34, 30, 24);
    SetPoolTemplate(Drifters, 3, ImageTable[EnemyBImage], 40, 34, 30, 24);
    SetTemplate(Boss, 3, ImageTable[BossImage], 200, 200, 150, 190);
    SetPoolTemplate(FallerShots, 4, ImageTable[EnemyShotImage], 16, 13, 12, 9);
    SetPoolTemplate(WeaverShots, 4, ImageTable[EnemyShotImage], 16, 13, 12, 9);
    SetPoolTemplate(DrifterShots, 5, ImageTable[EnemyShotImage], 16, 13, 12, 9);
    SetPoolTemplate(BossShots, 4, ImageTable[EnemyShotImage], 16, 13, 12, 9);
}

// bestScore is left as it is, so it carries over from game to game.
void ResetStage() {
    fireCooldown = 0;
    score = 0;
    frameCount = 0;
    Player.x = 300;
    Player.y = 435;
    Player.alive = 5;
    // A pool left out of this list would carry its live actors into the next game.
    ActorPool *const pools[] = {&PlayerShots, &FallerShots, &WeaverShots, &DrifterShots, &BossShots,
                                &Fallers,     &Weavers,     &Dashers,     &Drifters};
    for (ActorPool *pool : pools) {
        FreeAll(*pool);
    }
    Boss.alive = 0;
    SetTextSize(16);
}

void DrawActor(const Actor &actor) {
    DrawImage(actor.x, actor.y, actor.image, 1);
}

// PoolSize is one past the last slot, so check the result before indexing with it.
int32_t FindFreeSlot(const ActorPool &pool, int32_t from) {
    for (int32_t i = from; i < PoolSize; ++i) {
        if (pool[i].alive == 0) {
            return i;
        }
    }
    return PoolSize;
}
