/*
 * Runs the game; a failed kit start gives exit code -1.
 */
#include "scenes.h"

int main() {
    return RunGame();
}
