// The data folder: where the best-score pair (and whatever else the game keeps
// for a player) is written. The game opens its files relative to the working
// directory, so the program makes the data folder the working directory
// before the game starts.
#pragma once

#include <string>

// The data folder is the folder named on the command line when there is one;
// else the working directory when it holds media/ (playing from the source
// folder); else $XDG_DATA_HOME/zeku, or ~/.local/share/zeku when that is unset
// or relative.
//
// Creates the chosen folder when missing (mode 0700, parents too) and enters
// it. When it cannot be created or entered, enters an empty private folder
// that is removed at once, so that every later save fails instead of writing
// anywhere else. Either way, and when the folder is not writable, one line on
// standard error says why nothing will be saved; the game plays on. True
// when the data folder is entered and takes files.
bool EnterDataFolder(const std::string &namedFolder);
