#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"

namespace {

// An enemy fires only while wholly inside the screen's upper part.
constexpr int32_t FiringTop = 0;
constexpr int32_t FiringBottom = 445;
// One chance in 31 a frame: RandomUpTo(30) must give 1.
constexpr int32_t FiringOdds = 30;
// The shot drops from the middle of the enemy's lower edge.
constexpr int32_t DropOffsetX = 10;
constexpr int32_t DropOffsetY = 35;

} // namespace

void UpdateEnemyShots(const ActorPool &enemies, ActorPool &shots) {
    for (int32_t i = 0; i < PoolSize; ++i) {
        const Actor &enemy = enemies[i];
        Actor &shot = shots[i];
        if (enemy.alive > 0 && enemy.y > FiringTop && enemy.y < FiringBottom) {
            // The number is drawn even when the enemy's shot is still in flight.
            const int32_t roll = RandomUpTo(FiringOdds);
            if (roll == 1 && shot.alive == 0) {
                shot.x = enemy.x + DropOffsetX;
                shot.y = enemy.y + DropOffsetY;
                shot.alive = 1;
                PlaySound(SoundTable[EnemyShotSound]);
            }
        }
        if (shot.alive > 0) {
            FallAndDraw(shot);
        }
    }
}
