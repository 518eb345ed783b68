// The desktop's sender: one worker thread that carries the errands of the
// sender's core (sender_core.h: claiming the name, sending the runs of the
// outbox, the oldest first, a seed while the title shows, ...) to the board
// through libcurl. The game's thread only hands things over through the
// calls of sender_calls.h, and never waits for it or for the network.
#pragma once

#include <string>

// Starts the worker for the board at `url` (http:// or https://) under the
// player's `name`; the key and the outbox are those of `dataFolder` (an
// absolute path). Initialises libcurl first.
void StartBoardSender(const std::string &url, const std::string &name,
                      const std::string &dataFolder);

// Tells the worker to stop, giving it a moment to finish what needs no
// network; a transfer in flight is abandoned and its run stays in the
// outbox. False when the worker is still running (it is left to the end of
// the process).
bool StopBoardSender();
