// The play identity of the runs a board stored before it had one.
#pragma once

#include "database.h"

// Plays every verified run, in the order stored, and keeps what it did; one
// that repeats another player's earlier run is refused as its copy and
// leaves the board, which is said on standard error. Within the migration's
// transaction.
void FillPlayIdentities(Database &database);

// Plays the verified runs that moved less than ten seconds again and keeps
// each one's checkpoint as verdicts now keep it (PlayCheckParams): none for a
// run in which the craft never moved. Within the migration's transaction.
void RedoShortRunCheckpoints(Database &database);
