// The few words in which SQLite and PostgreSQL differ, written once in the
// board's statements and spelt for each database here.
#pragma once

#include "database.h"

#include <string>

// {NOW}: the database's clock in whole seconds since 1970, so that board
// processes on several machines agree on leases (moved by
// ZEKU_BOARD_CLOCK_OFFSET seconds, for tests only); {ID}: an integer key the
// database assigns ({ID_NEVER_AGAIN}: one never given again once its row is
// deleted); {BLOB}: bytes; {SKIP_LOCKED}: on PostgreSQL, rows another
// transaction holds are passed over; {FOR_UPDATE}: on PostgreSQL, the rows
// read are locked until the transaction ends (SQLite's write transaction
// already holds them all). Parameters are `?`; PostgreSQL's are numbered.
std::string ExpandSql(const std::string &sql, SqlDialect dialect);
