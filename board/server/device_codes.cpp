#include "device_codes.h"

#include "player_key.h"

#include <string_view>

namespace {

// No vowels (no words), and none of L, S, Z, Q, Y that pass for 1, 5, 2, O
// or a vowel on paper; 16 letters, 4 bits each.
constexpr char Alphabet[] = "BCDFGHJKMNPRTVWX";

std::string NewCode(size_t letters, size_t group) {
    unsigned char bits[RecoveryCodeLetters];
    if (!RandomBytes(bits, letters)) {
        return "";
    }
    std::string code;
    for (size_t k = 0; k < letters; ++k) {
        if (k > 0 && k % group == 0) {
            code += '-';
        }
        code += Alphabet[bits[k] & 15];
    }
    return code;
}

} // namespace

std::string NewLinkCode() {
    return NewCode(LinkCodeLetters, 4);
}

std::string NewRecoveryCode() {
    return NewCode(RecoveryCodeLetters, 5);
}

std::string CodeLetters(const std::string &typed, size_t letters) {
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (code.size() == letters || std::string_view(Alphabet).find(c) == std::string::npos) {
            return "";
        }
        code += c;
    }
    return code.size() == letters ? code : "";
}
