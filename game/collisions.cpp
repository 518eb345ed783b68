#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"

namespace {

constexpr int32_t BossDestroyedBonus = 50;

struct HitBox {
    int32_t left, top, right, bottom;
};

// The hit box is centred in the sprite; each halving truncates toward zero.
HitBox HitBoxOf(const Actor &actor) {
    return {actor.x + (actor.width - actor.hitWidth) / 2,
            actor.y + (actor.height - actor.hitHeight) / 2,
            actor.x + (actor.width + actor.hitWidth) / 2,
            actor.y + (actor.height + actor.hitHeight) / 2};
}

void LoseLife() {
    Player.alive -= 1;
    PlaySound(SoundTable[PlayerHitSound]);
}

void DamageBoss() {
    Boss.alive -= 1;
    PlaySound(SoundTable[BossHitSound]);
}

// Spends the craft's and its shots' hits on one enemy; 1 when it is removed.
int32_t HitEnemy(Actor &enemy) {
    if (Overlaps(Player, enemy) != 0) {
        LoseLife();
        enemy.alive = 0;
    }
    // Every shot that overlaps is used up, also after the enemy is gone.
    for (Actor &shot : PlayerShots) {
        if (shot.alive > 0 && Overlaps(shot, enemy) != 0) {
            shot.alive = 0;
            enemy.alive = 0;
        }
    }
    if (enemy.alive != 0) {
        return 0;
    }
    PlaySound(SoundTable[EnemyDestroyedSound]);
    return 1;
}

void HitBoss() {
    if (Overlaps(Player, Boss) != 0) {
        LoseLife();
        DamageBoss();
    }
    for (Actor &shot : PlayerShots) {
        if (shot.alive > 0 && Overlaps(shot, Boss) != 0) {
            shot.alive = 0;
            DamageBoss();
        }
    }
    // The boss theme falls silent for the big explosion.
    if (Boss.alive < 1) {
        score += BossDestroyedBonus;
        PlaySound(SoundTable[BossDestroyedSound]);
        StopMusic();
    }
}

} // namespace

int32_t Overlaps(Actor a, Actor b) {
    const HitBox boxA = HitBoxOf(a);
    const HitBox boxB = HitBoxOf(b);
    return boxA.left < boxB.right && boxB.left < boxA.right && boxA.top < boxB.bottom &&
                   boxB.top < boxA.bottom
               ? 1
               : 0;
}

void ResolveCollisions() {
    ActorPool *const enemyPools[] = {&Fallers, &Weavers, &Dashers, &Drifters};
    ActorPool *const shotPools[] = {&FallerShots, &WeaverShots, &DrifterShots, &BossShots};
    for (int32_t i = 0; i < PoolSize; ++i) {
        for (ActorPool *pool : enemyPools) {
            Actor &enemy = (*pool)[i];
            // Nothing can touch an enemy until half of it has come into view.
            if (enemy.alive > 0 && enemy.y > -enemy.height / 2) {
                score += HitEnemy(enemy);
            }
        }
        for (ActorPool *pool : shotPools) {
            Actor &shot = (*pool)[i];
            if (shot.alive > 0 && Overlaps(Player, shot) != 0) {
                LoseLife();
                shot.alive = 0;
            }
        }
    }
    // The bonus comes once: the boss takes hits only while it has points left.
    if (Boss.alive > 0) {
        HitBoss();
    }
}
