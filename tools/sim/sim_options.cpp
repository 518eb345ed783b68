#include "sim_options.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>

const char *const SimUsage =
    "usage: zeku-sim [--seed N] [--frames N] [--input FILE] [--draws] [--sounds] [--png FILE]\n";

namespace {

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsDecimalDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

int HexValue(char c) {
    if (IsDecimalDigit(c)) {
        return c - '0';
    }
    return std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
}

// Digits only, at most `limit`.
bool ParseUnsigned(const std::string &text, uint64_t limit, uint64_t &value) {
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

bool ParsePadWord(const std::string &word, int32_t &pad) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        uint64_t value = 0;
        for (size_t i = 2; i < word.size(); ++i) {
            if (!IsHexDigit(word[i])) {
                return false;
            }
            value = value * 16 + static_cast<uint64_t>(HexValue(word[i]));
            if (value > std::numeric_limits<uint32_t>::max()) {
                return false;
            }
        }
        pad = static_cast<int32_t>(static_cast<uint32_t>(value));
        return true;
    }
    const bool negative = word[0] == '-';
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    if (!ParseUnsigned(negative ? word.substr(1) : word, limit, magnitude)) {
        return false;
    }
    const int64_t value =
        negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    pad = static_cast<int32_t>(value);
    return true;
}

bool ReadAll(const std::string &path, std::string &text, std::string &error) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "cannot read the input from standard input";
            return false;
        }
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the input file '" + path + "'";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read the input file '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

bool ParsePadScript(const std::string &text, std::vector<int32_t> &pads, std::string &error) {
    pads.clear();
    size_t line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            line += c == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
        }
        const std::string word = text.substr(start, i - start);
        int32_t pad = 0;
        if (!ParsePadWord(word, pad)) {
            std::ostringstream reason;
            reason << "input line " << line << ": '" << word
                   << "' is not a 32-bit integer (decimal, or hexadecimal with 0x)";
            error = reason.str();
            return false;
        }
        pads.push_back(pad);
    }
    return true;
}

bool ParseSimOptions(int argc, char **argv, SimOptions &options, std::string &error) {
    std::string inputPath;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--draws") {
            options.draws = true;
            continue;
        }
        if (option == "--sounds") {
            options.sounds = true;
            continue;
        }
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        const bool takesValue =
            option == "--seed" || option == "--frames" || option == "--input" || option == "--png";
        if (!takesValue) {
            error = "unknown option '" + option + "'";
            return false;
        }
        if (i + 1 >= argc) {
            error = option + " needs a value";
            return false;
        }
        const std::string value = argv[++i];
        uint64_t number = 0;
        if (option == "--seed") {
            if (!ParseUnsigned(value, std::numeric_limits<uint32_t>::max(), number)) {
                error = "--seed needs an unsigned 32-bit decimal number, not '" + value + "'";
                return false;
            }
            options.seed = static_cast<uint32_t>(number);
        } else if (option == "--frames") {
            if (!ParseUnsigned(value, std::numeric_limits<int32_t>::max(), number)) {
                error = "--frames needs a decimal number from 0 to 2147483647, not '" + value + "'";
                return false;
            }
            options.frames = static_cast<int32_t>(number);
        } else if (value.empty()) {
            error = option + " needs a file name";
            return false;
        } else if (option == "--input") {
            inputPath = value;
        } else {
            options.pngPath = value;
        }
    }
    if (options.help || inputPath.empty()) {
        return true;
    }
    std::string text;
    return ReadAll(inputPath, text, error) && ParsePadScript(text, options.pads, error);
}
