// What the board reads from a request before it stores anything: the body
// claiming a name, the key in the Authorization header, a submitted replay.
// Each refuses bad input with a reason a person can read.
#pragma once

#include "replay_file.h"

#include <string>

struct NameClaimRequest {
    std::string name;
    // Empty when the board is to make the key.
    std::string key;
};

// {"name": "...", "key": "<64 hex digits>"} with the key optional.
bool ParseNameClaim(const std::string &body, NameClaimRequest &claim, std::string &error);

// "Bearer <key>"; false for anything else.
bool BearerKey(const std::string &authorization, std::string &key);

// A replay file as the game writes it, of a version with today's rules.
bool AcceptReplay(const std::string &body, Replay &replay, std::string &error);

// {"attempt": "<32 hex digits>"}: the client's own name for its one try at
// the day's run, so that asking again after a lost answer is the same try.
bool ParseDailyAttempt(const std::string &body, std::string &attempt, std::string &error);
