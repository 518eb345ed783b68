// The page served by a score board: each game that ends with a score is
// offered to the player by the page's own script (web/board_client.js); the
// run the player sends goes in the outbox of the data folder, in the
// browser's storage, and the page's sender (page_sender.h) takes it to the
// board. The name is the one the options keep in the settings.
#pragma once

#include "settings.h"

#include <string>

// Before RunGame, in the data folder: hands each game recorded with a score
// to the page, and lets the page send the runs still waiting from
// earlier visits. The page's name changes are kept in `saved` and written to
// the file at `settingsPath`.
void OfferRunsToPage(Settings &saved, const std::string &settingsPath);

// A frame's stage (frame_stages.cpp), after the daily run's: a name typed on
// the page is kept when the board's rules allow it, and the page hears which.
void KeepNameTypedOnPage();

// A name the board's page brought with its key, kept in the settings as a
// name typed is.
void KeepBoardPageName(const std::string &name);

// A frame's stage, after the daily run's: the title's board line, in words
// for the page's screen readers, whenever it changes.
void TellBoardLineToPage();

// The board that serves the page ("https://host/"), and the page's own
// address there; both empty when no board serves it.
std::string ServingBoard();
std::string PageAddressOnBoard();
