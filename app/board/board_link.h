// The score board in the program: which board, if any, this run of the game
// sends to, and the game's side of the sender (the runs it puts in the
// outbox, the seeds it hands to the next game). Nothing here runs, and no
// socket is opened, unless the player switched the board on.
#pragma once

#include "replay_file.h"
#include "settings.h"

#include <ctime>
#include <string>

// In the data folder (the working directory), before RunGame: the board is
// switched on, and the sender starts at the first frame shown; false
// (nothing will start) otherwise.
bool StartBoard(const BoardSettings &board);

// The frame's stages of the board (frame_stages.cpp). At the first frame
// shown: starts the sender and offers the options its board codes.
void StartSenderOnce();
// On the title: hands a board's seed to the next game when one is ready, and
// has the sender keep one ready; elsewhere the sender keeps none. Before the
// daily run's stage, whose seed, once answered, takes its place.
void HandBoardSeedToNextGame();

// A game was saved: with a score above 0 it goes in the outbox.
void PutGameInOutbox(const Replay &replay, std::time_t when);
