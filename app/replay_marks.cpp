/*
 * Finds a replay's marks by playing it through and comparing lives and boss with the frame before.
 */
#include "replay_marks.h"

#include "actors.h"
#include "replay_seek.h"

std::vector<ReplayMark> FindMarks(const Replay &replay) {
    std::vector<ReplayMark> marks;
    // No frame seen yet: the first one only sets the count and cannot mark a lost life.
    int32_t lives = -1;
    bool bossAlive = false;
    PlayReplayTo(replay, static_cast<int32_t>(replay.pads.size()), [&] {
        if (lives >= 0 && Player.alive < lives) {
            marks.push_back({frameCount, MarkKind::LifeLost});
        }
        lives = Player.alive;
        const bool alive = Boss.alive > 0;
        if (alive != bossAlive) {
            marks.push_back({frameCount, alive ? MarkKind::BossCame : MarkKind::BossFell});
        }
        bossAlive = alive;
    });
    return marks;
}
