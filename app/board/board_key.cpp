/*
 * Reads the player's key from its file, or makes one when there is no such file.
 * LoadOrMakeBoardKey accepts an existing file once IsBoardKey has checked its text; otherwise it
 * takes 32 bytes from RandomHex and saves them before handing them out. On failure `key` stays
 * unchanged and `error` says why.
 */
#include "board_key.h"

#include "atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t KeyBytes = 32;
constexpr size_t LongestEntropy = 256;
// A key file is 65 bytes; anything much longer is not one.
constexpr std::streamsize LongestKeyFile = 128;

} // namespace

bool RandomHex(size_t count, std::string &hex, std::string &error) {
    std::vector<uint8_t> bytes(count);
    // getentropy, which the browser's build has too, gives at most 256 bytes a call.
    for (size_t filled = 0; filled < count; filled += LongestEntropy) {
        // The last call asks for what is left: 600 bytes go as 256, 256 and 88.
        if (getentropy(bytes.data() + filled, std::min(count - filled, LongestEntropy)) != 0) {
            error =
                std::string("the system's random source gives nothing: ") + std::strerror(errno);
            return false;
        }
    }
    static const char Digits[] = "0123456789abcdef";
    hex.clear();
    for (const uint8_t byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return true;
}

bool IsBoardKey(const std::string &text) {
    if (text.size() != 2 * KeyBytes) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool LoadOrMakeBoardKey(const std::string &path, std::string &key, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::string text(LongestKeyFile, '\0');
        file.read(text.data(), LongestKeyFile);
        // A short file makes read() fail, but gcount() still tells how many bytes came; a longer
        // file stops at 128 and fails the length test.
        text.resize(static_cast<size_t>(file.gcount()));
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        if (!IsBoardKey(text)) {
            error = path + " holds no board key (64 hex digits); it is left as it is";
            return false;
        }
        key = text;
        return true;
    }
    // Only a missing file leads to a new key: one that exists but cannot be opened must not be
    // replaced.
    if (errno != ENOENT) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string made;
    std::string reason;
    if (!RandomHex(KeyBytes, made, error)) {
        return false;
    }
    if (!ReplaceFile(path, made + "\n", reason)) {
        error = "cannot write " + path + ": " + reason;
        return false;
    }
    // Set after the write succeeded, so no key is used that the next start could not find.
    key = made;
    return true;
}
