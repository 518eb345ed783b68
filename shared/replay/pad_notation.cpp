/*
 * Reads pad script words into 32-bit values with repeat counts, and writes pads back as such
 * words. ParsePadWord splits a word at its star, and ParsePadValue then chooses hexadecimal or
 * decimal for the part before it. The writer uses decimal alone, a form the reader accepts.
 */
#include "pad_notation.h"

#include <cctype>
#include <limits>

namespace {

bool IsDecimalDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c) {
    if (IsDecimalDigit(c)) {
        return c - '0';
    }
    if (std::isxdigit(static_cast<unsigned char>(c)) == 0) {
        return -1;
    }
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

bool ParseHexPad(const std::string &digits, int32_t &pad) {
    if (digits.empty()) {
        return false;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexValue(c);
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        // Checked after each digit, so leading zeros are accepted at any length and the 64-bit
        // value cannot wrap.
        if (value > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
    }
    // The bits are kept, not the magnitude: 0xffffffff becomes -1.
    pad = static_cast<int32_t>(static_cast<uint32_t>(value));
    return true;
}

bool ParsePadValue(const std::string &word, int32_t &pad) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        return ParseHexPad(word.substr(2), pad);
    }
    const bool negative = !word.empty() && word[0] == '-';
    uint64_t magnitude = 0;
    // The negative side reaches one further: -2147483648 is accepted, 2147483648 is not. The sign
    // is applied in 64 bits, where that magnitude can be negated.
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (!ParseDecimal(negative ? word.substr(1) : word, limit, magnitude)) {
        return false;
    }
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    pad = static_cast<int32_t>(value);
    return true;
}

} // namespace

// `value` is built up in place, so it means something only when true is returned.
bool ParseDecimal(const std::string &text, uint64_t limit, uint64_t &value) {
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (!IsDecimalDigit(c)) {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > limit) {
            return false;
        }
    }
    return true;
}

bool ParsePadWord(const std::string &word, uint64_t maxCount, int32_t &pad, uint64_t &count) {
    const size_t star = word.find('*');
    if (star == std::string::npos) {
        count = 1;
        return ParsePadValue(word, pad);
    }
    // "5*3" gives pad 5 and count 3. "5*" fails on the empty count, "5*0" on the last test, and
    // "5*2*3" because the second star is no digit.
    return ParsePadValue(word.substr(0, star), pad) &&
           ParseDecimal(word.substr(star + 1), maxCount, count) && count >= 1;
}

void AppendPadWords(std::string &out, const int32_t *pads, size_t count) {
    size_t i = 0;
    while (i < count) {
        size_t run = 1;
        // Pads 0 0 0 1 become "0*3 1".
        while (i + run < count && pads[i + run] == pads[i]) {
            ++run;
        }
        if (i > 0) {
            out.push_back(' ');
        }
        out += std::to_string(pads[i]);
        if (run > 1) {
            out += '*' + std::to_string(run);
        }
        i += run;
    }
}
