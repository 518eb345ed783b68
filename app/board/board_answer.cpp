/*
 * Turns the text of an answer into checked values. Each reader parses the body without exceptions,
 * looks up its field, tests type and range or form, and tells by its result whether the outputs
 * can be used. The readers share no state, but some build on others: the daily ones on the seed
 * and id readers, the verdict on RefusalReason. Fields that a reader does not ask for are ignored.
 */
#include "board_answer.h"

#include "player_name.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

// A reason longer than this is cut: it goes on one line of standard error.
constexpr size_t LongestReason = 200;

// With exceptions off, malformed text gives a discarded value, which is not an object: the
// callers' is_object() tests catch it.
nlohmann::json Parse(const std::string &body) {
    return nlohmann::json::parse(body, nullptr, false);
}

// Keeps the reason on one line of printable ASCII, which the board's reasons
// are: a control byte is a space, and any other character ('\u009b', a
// terminal's one-byte escape, or '\u202e', which turns text around) one '?'.
// The answer's JSON was valid, so its text is UTF-8.
std::string Printable(const std::string &text) {
    std::string line;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes of the form 10xxxxxx continue a UTF-8 character whose first byte has already given
        // the '?', so C2 9B becomes a single '?'.
        const bool continuing = (byte & 0xC0) == 0x80;
        if (!continuing && line.size() == LongestReason) {
            break;
        }
        if (byte < 0x80) {
            line += byte >= ' ' && byte != 0x7F ? c : ' ';
        } else if (!continuing) {
            line += '?';
        }
    }
    return line;
}

// The unsigned number at `key`, at most `largest`.
bool ReadNumber(const nlohmann::json &answer, const char *key, uint64_t largest, uint64_t &value) {
    const auto found = answer.find(key);
    // The parser marks whole numbers without a sign as unsigned: -1, 5.0 and "5" fail here, and so
    // does a number beyond 64 bits, which it reads as floating point.
    if (found == answer.end() || !found->is_number_unsigned() || found->get<uint64_t>() > largest) {
        return false;
    }
    value = found->get<uint64_t>();
    return true;
}

// A day at `key`, "YYYY-MM-DD".
bool ReadDay(const nlohmann::json &answer, const char *key, std::string &day) {
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_string()) {
        return false;
    }
    day = found->get<std::string>();
    // The shape is tested, not the calendar. `day` is already overwritten when this gives false.
    return day.size() == 10 && day.find_first_not_of("0123456789-") == std::string::npos &&
           day[4] == '-' && day[7] == '-';
}

} // namespace

std::string RefusalReason(const std::string &body) {
    const nlohmann::json answer = Parse(body);
    if (!answer.is_object()) {
        return "";
    }
    const auto error = answer.find("error");
    if (error == answer.end() || !error->is_string()) {
        return "";
    }
    std::string reason = Printable(error->get<std::string>());
    const auto frame = answer.find("frame");
    if (frame != answer.end() && frame->is_number_unsigned()) {
        // Added after the cut to LongestReason, so a long reason keeps its frame number.
        reason += " (frame " + std::to_string(frame->get<uint64_t>()) + ")";
    }
    return reason;
}

bool ReadIssuedSeed(const std::string &body, uint32_t &seed) {
    const nlohmann::json answer = Parse(body);
    uint64_t value = 0;
    // The bound keeps the narrowing below lossless: 4294967295 passes, 4294967296 does not.
    if (!answer.is_object() ||
        !ReadNumber(answer, "seed", std::numeric_limits<uint32_t>::max(), value)) {
        return false;
    }
    seed = static_cast<uint32_t>(value);
    return true;
}

bool ReadDailyStart(const std::string &body, uint32_t &seed, std::string &day) {
    const nlohmann::json answer = Parse(body);
    // The seed is read first, which also rejects anything but an object; `seed` may therefore be
    // set even when the day then fails.
    return ReadIssuedSeed(body, seed) && ReadDay(answer, "day", day);
}

bool ReadRunId(const std::string &body, int64_t &id) {
    const nlohmann::json answer = Parse(body);
    uint64_t value = 0;
    // The bound keeps the cast to a signed id from turning negative.
    if (!answer.is_object() ||
        !ReadNumber(answer, "id", std::numeric_limits<int64_t>::max(), value)) {
        return false;
    }
    id = static_cast<int64_t>(value);
    return true;
}

bool ReadDailyRunId(const std::string &body, int64_t &id) {
    std::string day;
    int64_t read = 0;
    if (!ReadRunId(body, read) || !ReadDay(Parse(body), "daily", day)) {
        return false;
    }
    // Written once both fields have passed, so a run without "daily" leaves `id` as it was.
    id = read;
    return true;
}

bool ReadRunVerdict(const std::string &body, RunVerdict &verdict) {
    const nlohmann::json answer = Parse(body);
    const auto found = answer.is_object() ? answer.find("status") : answer.end();
    if (found == answer.end() || !found->is_string()) {
        return false;
    }
    const std::string status = found->get<std::string>();
    // A missing, null, negative or too large number counts as 0, so an answer without a rank still
    // gives a verdict.
    const auto number = [&answer](const char *key) {
        uint64_t value = 0;
        return ReadNumber(answer, key, std::numeric_limits<int64_t>::max(), value)
                   ? static_cast<int64_t>(value)
                   : 0;
    };
    verdict.score = number("score");
    verdict.rank = number("rank");
    verdict.dailyRank = number("daily_rank");
    verdict.refusal = status == "refused" ? RefusalReason(body) : "";
    // Any other status means no verdict yet, though the fields above have been overwritten by
    // then.
    return status == "verified" || status == "refused";
}

namespace {

// Groups of `group` capital letters joined by '-', `letters` in all.
bool IsGroupedCode(const std::string &text, size_t letters, size_t group) {
    // One dash fewer than there are groups: 8 letters by 4 make 9 characters, 25 by 5 make 29.
    // `letters` must be a multiple of `group`.
    if (text.size() != letters + letters / group - 1) {
        return false;
    }
    for (size_t k = 0; k < text.size(); ++k) {
        // With groups of 4 the pattern repeats every 5 places, so the dash of a 9-character code
        // is at k = 4.
        const bool dash = k % (group + 1) == group;
        if (dash ? text[k] != '-' : text[k] < 'A' || text[k] > 'Z') {
            return false;
        }
    }
    return true;
}

// The code at `key` of the answer, so grouped.
bool ReadCode(const std::string &body, const char *key, size_t letters, size_t group,
              std::string &code, nlohmann::json &answer) {
    // The parsed answer is handed back so that ReadLinkCode can take the minutes from it without
    // parsing again.
    answer = Parse(body);
    if (!answer.is_object()) {
        return false;
    }
    const auto found = answer.find(key);
    if (found == answer.end() || !found->is_string() ||
        !IsGroupedCode(found->get<std::string>(), letters, group)) {
        return false;
    }
    code = found->get<std::string>();
    return true;
}

} // namespace

bool ReadLinkCode(const std::string &body, std::string &code, int64_t &minutes) {
    nlohmann::json answer;
    std::string read;
    uint64_t lasting = 0;
    if (!ReadCode(body, "code", 8, 4, read, answer) ||
        !ReadNumber(answer, "minutes", 60, lasting) || lasting == 0) {
        return false;
    }
    // Reached once code and minutes have both passed, so a failure leaves both outputs untouched.
    code = read;
    minutes = static_cast<int64_t>(lasting);
    return true;
}

bool ReadRecoveryCode(const std::string &body, std::string &code) {
    nlohmann::json answer;
    return ReadCode(body, "recovery", 25, 5, code, answer);
}

bool ReadLinkedName(const std::string &body, std::string &name) {
    const nlohmann::json answer = Parse(body);
    const auto found = answer.is_object() ? answer.find("name") : answer.end();
    if (found == answer.end() || !found->is_string() || !IsPlayerName(found->get<std::string>())) {
        return false;
    }
    name = found->get<std::string>();
    return true;
}
