/*
 * Checks the untrusted parts of a request, JSON bodies, a bearer key and a replay, before a route
 * acts on them. Each function returns false at the first rule broken, and those with an error
 * parameter put the reason there. Outputs may be written before the last check, so they count only
 * after true.
 */
#include "intake.h"

#include "game_rules.h"
#include "pad_notation.h"
#include "player_key.h"
#include "player_name.h"

#include <nlohmann/json.hpp>

#include <climits>

bool ParseNameClaim(const std::string &body, NameClaimRequest &claim, std::string &error) {
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // test turns into an ordinary refusal.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the body is not a JSON object";
        return false;
    }
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string()) {
        error = "the body has no \"name\" string";
        return false;
    }
    claim.name = name->get<std::string>();
    if (!IsPlayerName(claim.name)) {
        error = "a name is 1 to 24 letters, digits, spaces, '-', '_' or '.', with no space first "
                "or last";
        return false;
    }
    const auto key = json.find("key");
    // Cleared so that a reused claim keeps no earlier key; an empty key later makes the route draw
    // a new one.
    claim.key.clear();
    if (key != json.end()) {
        if (!key->is_string() || !IsPlayerKey(key->get<std::string>())) {
            error = "a key is 64 lower-case hex digits";
            return false;
        }
        claim.key = key->get<std::string>();
    }
    return true;
}

bool BearerKey(const std::string &authorization, std::string &key) {
    const std::string scheme = "Bearer ";
    // The scheme must match exactly, case and single space included; a header shorter than it
    // compares unequal and is refused.
    if (authorization.compare(0, scheme.size(), scheme) != 0) {
        return false;
    }
    key = authorization.substr(scheme.size());
    return IsPlayerKey(key);
}

bool AcceptReplay(const std::string &body, Replay &replay, std::string &error) {
    if (!ParseReplay(body, replay, error)) {
        return false;
    }
    // The version is known only once the replay is parsed, so this check comes second.
    if (!HasTodaysRules(replay.gameVersion)) {
        error = "game version '" + replay.gameVersion +
                "' plays by other rules than this board's (" + GameVersion + ")";
        return false;
    }
    return true;
}

bool ParseDailyAttempt(const std::string &body, std::string &attempt, std::string &error) {
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    // A body that is not an object, malformed JSON included, gets end() here and so shares the one
    // refusal below.
    const auto found = json.is_object() ? json.find("attempt") : json.end();
    if (found == json.end() || !found->is_string() || found->get<std::string>().size() != 32 ||
        found->get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos) {
        error = "the body is not {\"attempt\": \"<32 lower-case hex digits>\"}";
        return false;
    }
    attempt = found->get<std::string>();
    return true;
}
