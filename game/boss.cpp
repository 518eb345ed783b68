#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"

namespace {

// Boss movement states.
constexpr int32_t Entering = 0;
constexpr int32_t MovingLeft = 1;
constexpr int32_t MovingRight = 2;

constexpr int32_t BossHitPoints = 100;
// One chance in 91 a frame for each free shot slot.
constexpr int32_t FiringOdds = 90;

} // namespace

void SummonBoss() {
    if (Boss.alive != 0) {
        return;
    }
    Boss.x = ScreenWidth / 2 - Boss.width / 2;
    Boss.y = -Boss.height;
    Boss.alive = BossHitPoints;
    Boss.phase = Entering;
    PlayMusic(MusicTable[BossMusic]);
}

void UpdateBoss() {
    if (Boss.alive <= 0) {
        return;
    }
    // The three tests run one after the other: at the left end the boss turns and
    // steps back in the same frame.
    if (Boss.phase == Entering) {
        Boss.y += Boss.speed;
        if (Boss.y > 0) {
            Boss.phase = MovingLeft;
        }
    }
    if (Boss.phase == MovingLeft) {
        Boss.x -= Boss.speed;
        if (Boss.x < 0) {
            Boss.phase = MovingRight;
        }
    }
    if (Boss.phase == MovingRight) {
        Boss.x += Boss.speed;
        if (Boss.x > ScreenWidth - Boss.width) {
            Boss.phase = MovingLeft;
        }
    }
    DrawActor(Boss);
}

void UpdateBossShots() {
    for (Actor &shot : BossShots) {
        // The boss fires only once it is wholly in view.
        if (Boss.alive > 0 && Boss.y > 0) {
            const int32_t roll = RandomUpTo(FiringOdds);
            if (roll == 1 && shot.alive == 0) {
                shot.x = Boss.x + RandomUpTo(Boss.width - shot.width);
                shot.y = Boss.y + Boss.height - Boss.height / 3;
                shot.alive = 1;
                PlaySound(SoundTable[EnemyShotSound]);
            }
        }
        if (shot.alive > 0) {
            FallAndDraw(shot);
        }
    }
}
