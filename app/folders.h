// Helpers for the player's folders (data, settings).
#pragma once

#include <string>

// $HOME when it is an absolute path, else the user's entry in the password
// database; empty when there is neither.
std::string HomeFolder();

// Like mkdir -p: each missing folder of the path is made with mode 0700. On
// failure, `reason` says why.
bool MakeFolders(const std::string &path, std::string &reason);
