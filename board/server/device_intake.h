// What the board reads from a request that brings a name to a device: a
// link code or a recovery code, the key the device made and its label.
#pragma once

#include <string>

struct DeviceRequest {
    // The recovery's only: the name to recover.
    std::string name;
    // The code's letters (CodeLetters), without dashes.
    std::string code;
    // Empty when the board is to make the key.
    std::string key;
    std::string label;
};

// {"code": "WDJB-MJHT", "key": "<64 hex digits>", "label": "phone"}, the key
// and the label optional.
bool ParseLinkRequest(const std::string &body, DeviceRequest &request, std::string &error);
// {"name": "...", "code": "<the recovery code>", "key": ..., "label": ...}.
bool ParseRecoverRequest(const std::string &body, DeviceRequest &request, std::string &error);

// The "label" of a JSON object body, `fallback` when absent: 1 to 40 bytes
// of text without control characters.
bool ParseDeviceLabel(const std::string &body, const std::string &fallback, std::string &label,
                      std::string &error);
