// What a player's name on the score board may be: the board refuses any
// other, and the game does not send one.
#pragma once

#include <string>

constexpr size_t LongestPlayerName = 24;

// 1 to 24 characters: ASCII letters and digits, space, '-', '_' and '.',
// with no space first or last. ASCII alone, so the game's own text face
// draws every name the board shows.
bool IsPlayerName(const std::string &name);

// The name as it looks to a reader: letters in lower case, each run of
// spaces as one. Two names that fold alike cannot both be held.
std::string FoldedPlayerName(const std::string &name);
