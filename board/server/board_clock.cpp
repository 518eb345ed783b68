/*
 * Asks the database for the time; a null answer counts as 0.
 */
#include "board_clock.h"

#include <string>

int64_t BoardNow(Database &database) {
    const auto rows = database.Run("SELECT {NOW}", {});
    return std::stoll(rows[0][0].value_or("0"));
}
