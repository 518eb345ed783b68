// Which versions of the game play by today's rules: a replay from any other
// would be played here by rules it was not played by, so it is refused.
#pragma once

#include <string>

bool HasTodaysRules(const std::string &gameVersion);
