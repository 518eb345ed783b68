// `zeku --replay URL`: a replay on a board, fetched before the window opens.
#pragma once

#include "replay_file.h"

#include <string>

// Fetches the replay at the http:// or https:// `url` (at most a little over
// the 64 KiB a board keeps, within the transfer timeouts) and reads it as a
// file. False, with a one-line reason naming the address, otherwise.
bool DownloadReplay(const std::string &url, Replay &replay, std::string &error);
