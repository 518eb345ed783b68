// Every game played is recorded, from the fire press that leaves the title to
// its end, and saved in replays/ of the data folder (the working directory).
#pragma once

// Before RunGame: watches every frame the game presents.
void RecordEveryGame();
// After RunGame: saves a game quit midway.
void SaveUnfinishedGame();
