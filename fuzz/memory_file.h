// An in-memory file with a path, for loads that take a path: each input is
// written into it before the load.
#pragma once

#include "fuzz_check.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
  public:
    explicit MemoryFile(const char *name) : file_(memfd_create(name, 0)) {
        Require(file_ >= 0, "an in-memory file can be made");
        path_ = "/proc/self/fd/" + std::to_string(file_);
    }
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    const char *Path() const { return path_.c_str(); }

    // Replaces the file's contents.
    void Write(const uint8_t *data, size_t size) {
        Require(ftruncate(file_, 0) == 0, "the in-memory file can be emptied");
        size_t written = 0;
        while (written < size) {
            const ssize_t done = pwrite(file_, data + written, size - written, off_t(written));
            Require(done > 0, "the in-memory file can be written");
            written += size_t(done);
        }
    }

  private:
    int file_;
    std::string path_;
};
