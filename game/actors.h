// Every moving thing of the play scene is one Actor in fixed storage, and the
// play counters are plain globals.
#pragma once

#include <cstdint>

struct Actor {
    int32_t x;     // left edge of the sprite
    int32_t y;     // top edge; negative while entering from above
    int32_t speed; // pixels a frame
    int32_t image; // handle from the ImageTable
    int32_t alive; // > 0 in play, 0 free; the Player's lives, the Boss's hit points
    int32_t phase; // movement state or step counter of its kind
    int32_t width; // sprite size
    int32_t height;
    int32_t hitWidth; // hit box, centred in the sprite
    int32_t hitHeight;
};

constexpr int32_t PoolSize = 20;
using ActorPool = Actor[PoolSize];

extern Actor Player;
extern Actor Boss;
extern ActorPool PlayerShots, Fallers, Weavers, Dashers, Drifters;
extern ActorPool FallerShots, WeaverShots, DrifterShots, BossShots;

enum : int32_t { SceneTitle = 0, ScenePlay = 1, SceneGameOver = 2, SceneClear = 3 };

extern int32_t SceneNumber;
extern int32_t score;
extern int32_t bestScore;
extern int32_t frameCount;
extern int32_t fireCooldown;
extern int32_t padState;

// Writes the fixed per-pool values once, after the pictures are loaded.
void InitTemplates();
// Prepares a new game: counters, the craft at its start, every slot free.
void ResetStage();

// Draws an actor's picture at its position, black being transparent.
void DrawActor(const Actor &actor);
// The first free slot at or after `from`, or PoolSize when there is none.
int32_t FindFreeSlot(const ActorPool &pool, int32_t from);
