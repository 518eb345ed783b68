#include "device_intake.h"

#include "device_codes.h"
#include "player_key.h"
#include "player_name.h"

#include <nlohmann/json.hpp>

namespace {

constexpr size_t LongestLabel = 40;

bool IsLabel(const std::string &label) {
    if (label.empty() || label.size() > LongestLabel) {
        return false;
    }
    for (const char c : label) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// The optional string `field` of `json`; false if present but no string.
bool OptionalString(const nlohmann::json &json, const char *field, std::string &value) {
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
    if (!OptionalString(json, "code", typed) ||
        (request.code = CodeLetters(typed, letters)).empty()) {
        error = std::string("the body has no \"code\": ") + what;
        return false;
    }
    if (!OptionalString(json, "key", request.key) ||
        (json.contains("key") && !IsPlayerKey(request.key))) {
        error = "a key is 64 lower-case hex digits";
        return false;
    }
    return ReadLabel(json, fallbackLabel, request.label, error);
}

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
