// The game's calls to the sender, written once for the desktop and the page:
// the daily run's (daily_link.h), the last run's (last_run.h), and these.
// Each only changes the sender's core or looks at it, through the front end
// that drives it (board_sender.cpp's worker, or the page's frames); none
// waits for the network.
#pragma once

#include "board_codes.h"
#include "replay_file.h"
#include "sender_core.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// A run was put in the outbox: the sender sends it.
void WakeBoardSender();

// The game goes in the outbox (its failure on standard error), and is
// followed to the board's verdict.
void PutRunInOutbox(const Replay &replay, std::time_t when);

// Whether the sender should keep a seed from the board ready for the next
// game (the title shows, and no seed waits for its game yet).
void WantBoardSeed(bool wanted);

// A seed of the board that is ready and still good, handed over once.
bool TakeBoardSeed(uint32_t &seed);

// A game was put in the outbox: the sender follows it to the board's
// verdict, which LastRunOnBoard (last_run.h) tells.
void WatchLastRun(uint32_t seed, int32_t score);

// A code for the options (board_codes.h), asked of the board.
void AskBoardCode(BoardCode kind, const std::string &typed);
bool TakeBoardCode(BoardCodeAnswer &answer);

// What each front end gives these calls: `change` run on the core, which is
// then woken to look; `look` run on it, its answer returned. Both false
// while no sender runs; a look is false too, and not run, while the sender
// is busy with the core.
bool ChangeSender(const std::function<void(SenderCore &)> &change);
bool LookAtSender(const std::function<bool(SenderCore &)> &look);
