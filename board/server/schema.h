// The board's tables, built and brought up to date by numbered migrations
// when a board process starts; several processes starting at once apply each
// migration once.
#pragma once

#include "database.h"

// Throws DatabaseError when a migration fails (it is then rolled back whole).
// `upTo` stops at that version: tests make the database an older board left.
void MigrateSchema(Database &database, int upTo = -1);
