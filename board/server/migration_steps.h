// What a migration does that SQL alone cannot: values computed by the board's
// own code for the rows already stored, and what only one database has. Run
// after the migration's statements, in its transaction.
#pragma once

#include "database.h"

// Does the work of migration `version`, if it has any.
void RunMigrationStep(Database &database, int version);
