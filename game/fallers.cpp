#include "actors.h"
#include "play.h"

// A staggered line: the first free slot gets the largest count, so the line
// rises to the right.
void SpawnFallers(int32_t count, int32_t baseX, int32_t speed) {
    for (Actor &faller : Fallers) {
        if (count <= 0) {
            return;
        }
        if (faller.alive != 0) {
            continue;
        }
        faller.speed = speed;
        faller.x = baseX + count * faller.width;
        faller.y = -faller.height - (count * faller.height) / 2;
        faller.alive = 1;
        count -= 1;
    }
}

void UpdateFallers() {
    for (Actor &faller : Fallers) {
        if (faller.alive <= 0) {
            continue;
        }
        FallAndDraw(faller);
    }
}
