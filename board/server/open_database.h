// The database a --database URL names: sqlite:PATH or postgresql://...
#pragma once

#include "database.h"

#include <memory>
#include <string>

// False, with a reason, for a URL of neither kind.
bool IsDatabaseUrl(const std::string &url, std::string &error);

bool IsSqliteUrl(const std::string &url);
// The file of a sqlite:PATH URL.
std::string SqlitePath(const std::string &url);

// A new connection; throws DatabaseError when it cannot be made.
std::unique_ptr<Database> OpenDatabase(const std::string &url,
                                       LogCheckpoints checkpoints = LogCheckpoints::InCommits);
