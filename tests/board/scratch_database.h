// The database a store test runs on: SQLite in memory, or the scratch
// PostgreSQL that ZEKU_TEST_POSTGRES names (board.store_postgres starts one),
// emptied so that each test starts from nothing.
#pragma once

#include "postgres_database.h"
#include "sqlite_database.h"

#include <cstdlib>
#include <memory>
#include <string>

// None for "postgres" when no scratch server is given: the test skips.
inline std::unique_ptr<Database> ScratchDatabase(const std::string &kind) {
    if (kind != "postgres") {
        return std::make_unique<SqliteDatabase>(":memory:");
    }
    const char *url = std::getenv("ZEKU_TEST_POSTGRES");
    if (url == nullptr) {
        return nullptr;
    }
    auto database = std::make_unique<PostgresDatabase>(url);
    database->Run("DROP SCHEMA public CASCADE", {});
    database->Run("CREATE SCHEMA public", {});
    return database;
}
