// The board's tables, built and brought up to date by numbered migrations
// when a board process starts; several processes starting at once apply each
// migration once.
#pragma once

#include "database.h"

// Throws DatabaseError when a migration fails (it is then rolled back whole).
void MigrateSchema(Database &database);
