// The sender: one worker thread that claims the player's name, sends the
// runs of the outbox to the board, the oldest first, and fetches a seed while
// the title shows; a board that will not take the name leaves it waiting for
// a link code typed in the options. The game's thread only hands things over and never waits
// for it or for the network.
#pragma once

#include "board_codes.h"

#include <cstdint>
#include <string>

// Starts the worker for the board at `url` (http:// or https://) under the
// player's `name`; the key and the outbox are those of `dataFolder` (an
// absolute path). Initialises libcurl first.
void StartBoardSender(const std::string &url, const std::string &name,
                      const std::string &dataFolder);

// A run was put in the outbox: the worker sends it.
void WakeBoardSender();

// Whether the worker should keep a seed from the board ready for the next
// game (the title shows, and no seed waits for its game yet).
void WantBoardSeed(bool wanted);

// A seed of the board that is ready and still good, handed over once.
bool TakeBoardSeed(uint32_t &seed);

// A game was put in the outbox: the worker follows it to the board's
// verdict, which LastRunOnBoard (last_run.h) tells.
void WatchLastRun(uint32_t seed, int32_t score);

// The daily run's part, for daily_title.cpp: daily_link.h.
// A code for the options (board_codes.h), asked of the board.
void AskBoardCode(BoardCode kind, const std::string &typed);
bool TakeBoardCode(BoardCodeAnswer &answer);

// Tells the worker to stop, giving it a moment to finish what needs no
// network; a transfer in flight is abandoned and its run stays in the
// outbox. False when the worker is still running (it is left to the end of
// the process).
bool StopBoardSender();
