#include "board_context.h"

#include "open_database.h"

#include <memory>

namespace {

thread_local std::unique_ptr<Database> connection;

} // namespace

BoardStore ThreadStore(const BoardContext &context) {
    if (!connection) {
        connection = OpenDatabase(context.databaseUrl);
    }
    return BoardStore(*connection);
}

void ForgetThreadConnection() {
    connection.reset();
}
