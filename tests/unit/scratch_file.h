// Files that tests write for themselves, in the test run's temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

inline std::string WriteScratchFile(const std::string &name, const std::string &bytes) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}
