/*
 * Turns the JSON bodies of link, recovery and label requests into checked values. Each parser
 * takes its object from ObjectOf and passes it through shared readers, which stop at the first bad
 * field and put the reason in `error`. After false, the outputs may be partly filled and are not
 * for use.
 */
#include "device_intake.h"

#include "device_codes.h"
#include "player_key.h"
#include "player_name.h"

#include <nlohmann/json.hpp>

namespace {

// In bytes, not characters: 20 letters of two bytes each fill it.
constexpr size_t LongestLabel = 40;

// A control character of UTF-8 text at `at`: C0, DEL, C1, or one that
// turns the direction of what follows (so that a label a finder gave his
// device reads as another in the owner's list).
bool IsControlAt(const std::string &text, size_t at) {
    // Past the end it gives 0, which lies in none of the ranges below, so a sequence cut short at
    // the end matches nothing.
    const auto byte = [&](size_t i) -> unsigned {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned c = byte(at);
    if (c < 0x20 || c == 0x7f) {
        return true;
    }
    // C1 is U+0080 to U+009F, in UTF-8 c2 80 to c2 9f. Other characters that start with c2 pass,
    // such as U+00A9, which is c2 a9.
    if (c == 0xc2) {
        return byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9f;
    }
    if (c == 0xd8) {
        return byte(at + 1) == 0x9c; // U+061C
    }
    if (c != 0xe2) {
        return false;
    }
    // U+202E, for one, is e2 80 ae: the second byte picks the first group, and ae is the last of
    // its range.
    const unsigned second = byte(at + 1), third = byte(at + 2);
    return (second == 0x80 && ((third >= 0x8e && third <= 0x8f) ||   // U+200E, U+200F
                               (third >= 0xaa && third <= 0xae))) || // U+202A to U+202E
           (second == 0x81 && third >= 0xa6 && third <= 0xa9);       // U+2066 to U+2069
}

bool IsLabel(const std::string &label) {
    if (label.empty() || label.size() > LongestLabel) {
        return false;
    }
    // Steps by bytes, not characters. That finds no false match inside a character, since c2, d8
    // and e2 are lead bytes and the later bytes of a character are 80 to bf.
    for (size_t at = 0; at < label.size(); ++at) {
        if (IsControlAt(label, at)) {
            return false;
        }
    }
    return true;
}

// The optional string `field` of `json`; false if present but no string.
bool OptionalString(const nlohmann::json &json, const char *field, std::string &value) {
    // A field that is there but null is no string and fails; only an absent one gives an empty
    // value and true.
    const auto found = json.find(field);
    if (found == json.end()) {
        value.clear();
        return true;
    }
    if (!found->is_string()) {
        return false;
    }
    value = found->get<std::string>();
    return true;
}

bool ReadLabel(const nlohmann::json &json, const std::string &fallback, std::string &label,
               std::string &error) {
    // An absent label and an empty one both read as "", so `contains` tells them apart: the absent
    // one gets the fallback, while "" sent by the client is refused.
    if (!OptionalString(json, "label", label) || (json.contains("label") && !IsLabel(label))) {
        error = "a label is 1 to " + std::to_string(LongestLabel) +
                " bytes of text, without control characters";
        return false;
    }
    if (label.empty()) {
        label = fallback;
    }
    return true;
}

// The code, key and label that a link and a recovery share.
bool ReadDevice(const nlohmann::json &json, size_t letters, const char *what,
                const std::string &fallbackLabel, DeviceRequest &request, std::string &error) {
    std::string typed;
    // An absent code leaves `typed` empty, which CodeLetters answers with "", so absent, misspelt
    // and wrongly sized codes share one error.
    if (!OptionalString(json, "code", typed) ||
        (request.code = CodeLetters(typed, letters)).empty()) {
        error = std::string("the body has no \"code\": ") + what;
        return false;
    }
    // The key may be left out; request.key is then empty and the request still passes.
    if (!OptionalString(json, "key", request.key) ||
        (json.contains("key") && !IsPlayerKey(request.key))) {
        error = "a key is 64 lower-case hex digits";
        return false;
    }
    return ReadLabel(json, fallbackLabel, request.label, error);
}

// Parsing is told not to throw: bad JSON comes back as a discarded value. The nullptr returned
// becomes a JSON null, so callers test is_object() to see the failure.
nlohmann::json ObjectOf(const std::string &body, std::string &error) {
    nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the body is not a JSON object";
        return nullptr;
    }
    return json;
}

} // namespace

bool ParseLinkRequest(const std::string &body, DeviceRequest &request, std::string &error) {
    const nlohmann::json json = ObjectOf(body, error);
    return json.is_object() &&
           ReadDevice(json, LinkCodeLetters, "a link code is 8 letters, as WDJB-MJHT",
                      "another device", request, error);
}

bool ParseRecoverRequest(const std::string &body, DeviceRequest &request, std::string &error) {
    const nlohmann::json json = ObjectOf(body, error);
    if (!json.is_object()) {
        return false;
    }
    // Checked before the code, so a body with both wrong gets the error about the name.
    if (!OptionalString(json, "name", request.name) || !IsPlayerName(request.name)) {
        error = "the body has no \"name\" of a player";
        return false;
    }
    return ReadDevice(json, RecoveryCodeLetters,
                      "a recovery code is 25 letters in five groups, as the board gave it",
                      "recovered device", request, error);
}

bool ParseDeviceLabel(const std::string &body, const std::string &fallback, std::string &label,
                      std::string &error) {
    const nlohmann::json json = ObjectOf(body, error);
    return json.is_object() && ReadLabel(json, fallback, label, error);
}
