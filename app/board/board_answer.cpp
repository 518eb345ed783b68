#include "board_answer.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

// A reason longer than this is cut: it goes on one line of standard error.
constexpr size_t LongestReason = 200;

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
        reason += " (frame " + std::to_string(frame->get<uint64_t>()) + ")";
    }
    return reason;
}

bool ReadIssuedSeed(const std::string &body, uint32_t &seed) {
    const nlohmann::json answer = Parse(body);
    if (!answer.is_object()) {
        return false;
    }
    const auto value = answer.find("seed");
    if (value == answer.end() || !value->is_number_unsigned() ||
        value->get<uint64_t>() > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    seed = static_cast<uint32_t>(value->get<uint64_t>());
    return true;
}
