/*
 * Writes bytes to a file, replacing its old contents; a failed close counts as a failed write too.
 */
#include "write_file.h"

#include <cstdio>

bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}
