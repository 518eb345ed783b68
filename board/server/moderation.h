// What the board's operator does about a name or a run that breaks the
// board's rules in ways no replay shows: a name restricted (its runs off
// every table, its sends refused with the reason), a run hidden. Written
// straight into the database, which every board process reads on each
// request: boards running on it follow at once. Each action is logged with
// its time and reason.
#pragma once

#include "database.h"

#include <cstdint>
#include <string>
#include <vector>

enum class Moderated {
    Done,
    // restrict of a name no one holds now: restricted all the same, for
    // whoever claims it.
    DoneUnheld,
    // No such run, or nothing to undo.
    NotFound,
};

// The reason is shown to the player: one line of printable text.
bool IsModerationReason(const std::string &reason);

Moderated RestrictName(Database &database, const std::string &name, const std::string &reason);
Moderated UnrestrictName(Database &database, const std::string &name);
Moderated HideRun(Database &database, int64_t runId, const std::string &reason);
Moderated ShowRun(Database &database, int64_t runId);

struct ModerationEntry {
    int64_t at = 0;
    std::string action, target, reason;
};
// Every action, the earliest first.
std::vector<ModerationEntry> ModerationLog(Database &database);
