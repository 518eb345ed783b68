// The codes a person copies by hand to bring a name to another device: a
// link code (8 letters, good for a few minutes, shown as "WDJB-MJHT") and a
// recovery code (25 letters, 100 bits, written on paper once and kept). Both
// are of 16 consonants that no one reads as another letter or a digit, and
// the board keeps only their SHA-256, as it keeps keys.
#pragma once

#include <string>

constexpr size_t LinkCodeLetters = 8;
constexpr size_t RecoveryCodeLetters = 25;

// Random letters from the system's source, in groups of 4 (a link code) or
// 5 (a recovery code) joined by '-'; empty if the source fails.
std::string NewLinkCode();
std::string NewRecoveryCode();

// The code's letters as typed, in upper case, without the spaces and dashes
// a person may put between groups; empty unless it is `letters` letters of
// the codes' alphabet.
std::string CodeLetters(const std::string &typed, size_t letters);
