/*
 * Draws, checks and hashes player keys; Hex writes both keys and digests, so they share one
 * lower-case form.
 */
#include "player_key.h"

#include <openssl/evp.h>
#include <sys/random.h>

namespace {

std::string Hex(const unsigned char *bytes, size_t count) {
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (size_t k = 0; k < count; ++k) {
        // High half first: 0xa5 becomes "a5".
        hex += Digits[bytes[k] >> 4];
        hex += Digits[bytes[k] & 15];
    }
    return hex;
}

} // namespace

bool RandomBytes(void *bytes, size_t count) {
    auto *at = static_cast<unsigned char *>(bytes);
    while (count > 0) {
        // getrandom may give fewer bytes than asked, so the loop advances until the count is met.
        // On failure the buffer may be partly filled.
        const ssize_t got = getrandom(at, count, 0);
        if (got <= 0) {
            return false;
        }
        at += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

std::string NewPlayerKey() {
    // Two digits a byte: 32 bytes make the 64 digits.
    unsigned char bits[PlayerKeyLength / 2];
    return RandomBytes(bits, sizeof bits) ? Hex(bits, sizeof bits) : "";
}

bool IsPlayerKey(const std::string &key) {
    if (key.size() != PlayerKeyLength) {
        return false;
    }
    for (const char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string Sha256Hex(const std::string &bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(digest, length);
}
