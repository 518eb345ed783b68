#include "actors.h"
#include "kit.h"
#include "media.h"
#include "play.h"

namespace {

// Frames between two shots while fire is held.
constexpr int32_t FireInterval = 10;
// A shot leaves from the craft's nose.
constexpr int32_t ShotOffsetX = 10;
constexpr int32_t ShotOffsetY = -20;
// A shot is gone once it is wholly above the screen.
constexpr int32_t ShotTopLimit = -29;

// The craft may reach a little into the side panels, which then cover it.
constexpr int32_t PlayerMinX = 95;
constexpr int32_t PlayerMaxX = 506;
constexpr int32_t PlayerMinY = 0;
constexpr int32_t PlayerMaxY = 435;

} // namespace

void UpdatePlayerShots() {
    padState = ReadPad(PadOneAndKeyboard);
    for (Actor &shot : PlayerShots) {
        if (shot.alive == 0 && (padState & PadFire) != 0 && fireCooldown < 1) {
            shot.x = Player.x + ShotOffsetX;
            shot.y = Player.y + ShotOffsetY;
            shot.alive = 1;
            fireCooldown = FireInterval;
            PlaySound(SoundTable[PlayerShotSound]);
        }
        if (shot.alive > 0) {
            shot.y -= shot.speed;
            if (shot.y < ShotTopLimit) {
                shot.alive = 0;
            }
            DrawActor(shot);
        }
    }
    fireCooldown -= 1;
}

void UpdatePlayer() {
    padState = ReadPad(PadOneAndKeyboard);
    Player.image = ImageTable[PlayerIdleImage];
    if ((padState & PadUp) != 0) {
        Player.y -= Player.speed;
    }
    if ((padState & PadDown) != 0) {
        Player.y += Player.speed;
    }
    if ((padState & PadLeft) != 0) {
        Player.x -= Player.speed;
        Player.image = ImageTable[PlayerLeftImage];
    }
    if ((padState & PadRight) != 0) {
        Player.x += Player.speed;
        Player.image = ImageTable[PlayerRightImage];
    }
    if ((padState & PadLeft) != 0 && (padState & PadRight) != 0) {
        Player.image = ImageTable[PlayerIdleImage];
    }
    if (Player.y < PlayerMinY) {
        Player.y = PlayerMinY;
    }
    if (Player.y > PlayerMaxY) {
        Player.y = PlayerMaxY;
    }
    if (Player.x < PlayerMinX) {
        Player.x = PlayerMinX;
    }
    if (Player.x > PlayerMaxX) {
        Player.x = PlayerMaxX;
    }
    DrawActor(Player);
}
