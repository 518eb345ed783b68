/*
 * Checks an operator's command line, opens the database and carries out one moderation action on
 * it. RunModerateCommand answers a call for help first, then passes the words through CheckAction,
 * and opens the database only for words that pass. Act leans on that check: it indexes the words
 * without testing their number again. Results go to standard output and errors to standard error.
 */
#include "moderate_command.h"

#include "board_options.h"
#include "json_reply.h"
#include "moderation.h"
#include "open_database.h"
#include "player_name.h"
#include "schema.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

const char *const ModerateUsage =
    "usage: zeku-board moderate [--database URL] ACTION\n"
    "  restrict NAME \"REASON\"  the name's runs leave every table; its runs, seeds and daily\n"
    "                          starts are refused (403) with the reason\n"
    "  unrestrict NAME\n"
    "  hide-run N \"REASON\"     the run leaves every table; GET /api/v1/runs/N says why\n"
    "  show-run N\n"
    "  log                     every action, with its time and reason\n"
    "  --database URL          as zeku-board's (default: its default)\n"
    "The reason is shown to players: printable ASCII, at most 200 characters.\n";

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

bool ParseRunId(const std::string &text, int64_t &id) {
    char *end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // At most 18 characters keeps strtoll from overflowing. "12a" stops at the a, so *end is not
    // the terminator; a negative number falls to number <= 0; a leading plus, which strtoll would
    // take, has its own test. On false, `id` is left untouched.
    if (text.empty() || text.size() > 18 || *end != '\0' || number <= 0 || text[0] == '+') {
        return false;
    }
    id = number;
    return true;
}

int Failed(const std::string &what) {
    std::fprintf(stderr, "zeku-board moderate: %s\n", what.c_str());
    return ExitFailed;
}

int Act(Database &database, const std::vector<std::string> &words) {
    const std::string &action = words[0];
    if (action == "log") {
        for (const ModerationEntry &entry : ModerationLog(database)) {
            // The colon is printed only with a reason: an unrestrict entry, logged with an empty
            // one, ends at its target.
            std::printf("%s %s %s%s%s\n", IsoTime(entry.at).c_str(), entry.action.c_str(),
                        entry.target.c_str(), entry.reason.empty() ? "" : ": ",
                        entry.reason.c_str());
        }
        return ExitDone;
    }
    if (action == "restrict") {
        const Moderated done = RestrictName(database, words[1], words[2]);
        std::printf("'%s' is restricted: %s%s\n", words[1].c_str(), words[2].c_str(),
                    done == Moderated::DoneUnheld ? " (no one holds the name now)" : "");
        return ExitDone;
    }
    if (action == "unrestrict") {
        if (UnrestrictName(database, words[1]) == Moderated::NotFound) {
            return Failed("'" + words[1] + "' is not restricted");
        }
        std::printf("'%s' is no longer restricted\n", words[1].c_str());
        return ExitDone;
    }
    int64_t run = 0;
    // The result can be ignored: CheckAction has already parsed this word for hide-run and
    // show-run, the two actions that get this far.
    ParseRunId(words[1], run);
    if (action == "hide-run") {
        if (HideRun(database, run, words[2]) == Moderated::NotFound) {
            return Failed("no run " + words[1]);
        }
        std::printf("run %s is hidden: %s\n", words[1].c_str(), words[2].c_str());
        return ExitDone;
    }
    // show-run is what remains, as the other actions have returned above; a new action needs its
    // own branch before this point.
    if (ShowRun(database, run) == Moderated::NotFound) {
        return Failed("run " + words[1] + " is not hidden");
    }
    std::printf("run %s is shown again\n", words[1].c_str());
    return ExitDone;
}

// The action's words in their number and form, or the reason they are not.
std::string CheckAction(const std::vector<std::string> &words) {
    if (words.empty()) {
        return "no action";
    }
    const std::string &action = words[0];
    const bool named = action == "restrict" || action == "unrestrict";
    const bool numbered = action == "hide-run" || action == "show-run";
    const bool reasoned = action == "restrict" || action == "hide-run";
    if (!named && !numbered && action != "log") {
        return "unknown action '" + action + "'";
    }
    // The count includes the action itself, and the message takes it off again: restrict wants 3
    // words and "takes 2 arguments", unrestrict wants 2 and "takes 1 argument".
    const size_t wanted = action == "log" ? 1 : reasoned ? 3 : 2;
    if (words.size() != wanted) {
        return action + " takes " + std::to_string(wanted - 1) + " argument" +
               (wanted == 2 ? "" : "s");
    }
    // The word count was checked above, so words[1] and words[2] exist wherever they are read
    // below; `log` has neither and skips all three tests. `run` is parsed only to test the form.
    int64_t run = 0;
    if (named && !IsPlayerName(words[1])) {
        return "'" + words[1] + "' is no player's name";
    }
    if (numbered && !ParseRunId(words[1], run)) {
        return "'" + words[1] + "' is no run id";
    }
    if (reasoned && !IsModerationReason(words[2])) {
        return "a reason is 1 to 200 printable ASCII characters";
    }
    return "";
}

} // namespace

int RefuseModerateLine(const std::string &error) {
    std::fprintf(stderr, "zeku-board moderate: %s\n%s", error.c_str(), ModerateUsage);
    return ExitUsage;
}

int RunModerateCommand(const ModerateOptions &moderation) {
    if (moderation.help) {
        std::fputs(ModerateUsage, stdout);
        return ExitDone;
    }
    if (const std::string error = CheckAction(moderation.words); !error.empty()) {
        return RefuseModerateLine(error);
    }
    // A DatabaseError from opening, migrating or acting ends as status 1 with its message.
    try {
        const std::unique_ptr<Database> database =
            OpenDatabase(moderation.database.empty() ? DefaultDatabaseUrl() : moderation.database);
        // The migration comes before the action, which reads and writes tables that an older
        // database may lack.
        MigrateSchema(*database);
        return Act(*database, moderation.words);
    } catch (const DatabaseError &error) {
        return Failed(error.what());
    }
}
