// Where the game's pictures (media/...) are looked for.
#pragma once

#include <string>
#include <vector>

// The working directory at start, then the installed data beside the program
// (<folder of the executable>/../share/zeku for an install under bin/; the
// folder installed to where the program cannot tell its own place).
// Absolute paths, so that they hold after the data folder is entered.
std::vector<std::string> PictureFolders();

// The folder the running program lies in; empty when it cannot tell.
std::string ProgramFolder();
