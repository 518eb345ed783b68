// What the title's daily line says of a daily run the board would not start.
#pragma once

#include <string>

// The board's reason as the line says it: "today's run" once, and the time
// the day's run was started ("HH:MM", UTC, as the board gives it) on the
// player's own clock, with its zone.
std::string DailyReason(const std::string &reason);
