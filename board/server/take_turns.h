// Writers of one key (an address's claims, its daily starts, its codes)
// taking turns, so that a count read within a transaction still holds when
// it writes.
#pragma once

#include "database.h"

#include <string>

// Within a write transaction: holds `key` until it ends. PostgreSQL's
// writers of the same key wait here for one another; SQLite's write
// transaction already lets one writer in at a time.
void TakeTurns(Database &database, const std::string &key);
