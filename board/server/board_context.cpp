/*
 * Keeps one database connection a thread in a thread-local pointer: ThreadDatabase fills it,
 * ThreadStore wraps it in a new store, and RecoverThreadConnection empties it when it cannot be
 * used again.
 */
#include "board_context.h"

#include "open_database.h"

#include <memory>

namespace {

thread_local std::unique_ptr<Database> connection;

} // namespace

Database &ThreadDatabase(const BoardContext &context) {
    if (!connection) {
        connection = OpenDatabase(context.databaseUrl, LogCheckpoints::ByCheckpointer);
    }
    return *connection;
}

BoardStore ThreadStore(BoardContext &context) {
    return BoardStore(ThreadDatabase(context), &context.submissions);
}

void RecoverThreadConnection(const DatabaseError &error) {
    // Empty when opening itself failed: the next use tries again.
    if (!connection) {
        return;
    }
    if (error.kind != DatabaseError::Kind::Unreachable) {
        try {
            connection->EndFailedTransaction();
            return;
        } catch (const DatabaseError &) {
            // Then it is no use: a new one next time.
        }
    }
    connection.reset();
}
