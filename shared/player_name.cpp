/*
 * Judges names by plain ASCII ranges, whatever the locale, and folds them without checking them
 * first.
 */
#include "player_name.h"

#include <algorithm>

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '-' || c == '_' || c == '.';
}

} // namespace

bool IsPlayerName(const std::string &name) {
    // The empty test comes first because front() and back() of an empty string are undefined.
    return !name.empty() && name.size() <= LongestPlayerName && name.front() != ' ' &&
           name.back() != ' ' && std::all_of(name.begin(), name.end(), IsNameCharacter);
}

std::string FoldedPlayerName(const std::string &name) {
    std::string folded;
    for (const char c : name) {
        // A space is dropped only after a kept one, so "A  B" folds to "a b".
        if (c == ' ' && !folded.empty() && folded.back() == ' ') {
            continue;
        }
        folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}
