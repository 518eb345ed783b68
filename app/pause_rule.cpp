/*
 * Compares the game's global scene number with the play scene's.
 */
#include "pause_rule.h"

#include "actors.h"

bool InPlay() {
    return SceneNumber == ScenePlay;
}
