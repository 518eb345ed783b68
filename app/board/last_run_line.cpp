/*
 * Turns the stage of the last run into one line of text, using only the fields that the stage
 * fills.
 */
#include "last_run.h"

std::string LastRunLine(const LastRun &run) {
    const std::string points = std::to_string(run.score) + (run.score == 1 ? " point" : " points");
    switch (run.stage) {
    case LastRun::Stage::None:
        return "";
    case LastRun::Stage::Waiting:
        return "last run: in the outbox, being sent";
    case LastRun::Stage::Unreachable:
        return "last run: in the outbox (the board cannot be reached)";
    case LastRun::Stage::Sent:
        return "last run: sent, waiting for the board";
    case LastRun::Stage::Verified:
        // Rank 0 means a better run already stands: score 1 with rank 0 gives "last run: verified,
        // 1 point, not your best".
        return "last run: verified, " + points +
               (run.rank > 0 ? ", rank " + std::to_string(run.rank) : ", not your best");
    case LastRun::Stage::Refused:
        return "last run: refused: " + run.why;
    case LastRun::Stage::NotSent:
        return "last run: not sent: " + run.why;
    }
    return "";
}
