// What the board keeps, a store for each group of its tables, all over one
// connection: written once over Database, for SQLite and PostgreSQL alike,
// each store with both databases' statements side by side. Every call
// throws DatabaseError when the database fails.
#pragma once

#include "daily_store.h"
#include "database.h"
#include "player_store.h"
#include "queue_store.h"
#include "run_store.h"
#include "sweep_store.h"
#include "table_store.h"
#include "write_group.h"

struct BoardStore {
    // Runs submitted through one `group` share write transactions with the
    // others sent at once; without, each has one of its own.
    explicit BoardStore(Database &database, WriteGroup *group = nullptr)
        : players(database), runs(database, group), queue(database), daily(database),
          tables(database), sweeping(database), db_(database) {}

    void Ping() { db_.Run("SELECT 1", {}); }
    Database &Db() { return db_; }

    PlayerStore players;
    RunStore runs;
    QueueStore queue;
    DailyStore daily;
    TableStore tables;
    SweepStore sweeping;

  private:
    Database &db_;
};
