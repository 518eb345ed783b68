// Where each database keeps the queue of runs waiting for a verdict, and the
// statements that read it and take runs from it.
//
// SQLite keeps it in the runs table: a pending run's turn and lease are
// columns of its row, which SQLite changes in place. PostgreSQL keeps it in
// a small table of its own, `queue`, a row a pending run: in the runs table
// every run verified left a dead entry in the queue's index, which each
// lease walked past until a vacuum, and a vacuum of the runs table reads
// every index of the whole board: with many runs waiting, a board verified
// far less of what its verifiers alone could than with the table of its own,
// which is vacuumed every second (Sweeper; docs/board.md has the figures). On
// SQLite the table of its own cost more pages written a run than it saved.
#pragma once

#include "database.h"

#include <string>

// The player's runs waiting, as one count; its parameter the player.
std::string PendingOfPlayerSql(SqlDialect dialect);

// A row of the player's runs waiting (`pending`), the player's next turn
// (`next_turn`) and the queue's current one (`queue_turn`); its parameter
// the player.
std::string PlayerInQueueSql(SqlDialect dialect);

// The run waiting of the earliest turn whose lease is free or ran out,
// leased: its parameters the token and the lease's seconds, and with
// `passOver` the id of a run not to take (one whose verdict the same
// statement writes, which still sees it waiting). Returns the run's id,
// replay and leases taken.
std::string LeaseSql(SqlDialect dialect, bool passOver = false);

// The run's lease given up, if it is still the token's, so that another
// verifier may take the run at once: its parameters the run's id and the token.
std::string ReleaseLeaseSql(SqlDialect dialect);

// The queue's length and the age in seconds of the oldest run in it.
std::string QueueDepthSql(SqlDialect dialect);

// The queue's dead rows removed, without waiting for another process that
// vacuums it; empty where the queue has no table of its own to vacuum.
std::string VacuumQueueSql(SqlDialect dialect);

// The player's runs taken out of the queue, its parameter the player; empty
// where the queue is the runs table, whose rows go with the player's runs.
std::string RemoveQueuedOfPlayerSql(SqlDialect dialect);
