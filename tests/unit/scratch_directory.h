// A fresh temporary working directory for the length of a test, so the
// best-score files the game writes never touch the repository's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class ScratchDirectory {
  public:
    ScratchDirectory() {
        previous_ = std::filesystem::current_path();
        std::string pattern = (Parent() / "zeku-test-XXXXXX").string();
        const char *made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = made != nullptr ? made : "";
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

  private:
    // In memory where the system offers it: every save syncs its files, which
    // costs a real disk turn each time and tells a test nothing more.
    static std::filesystem::path Parent() {
        const char *memory = "/dev/shm";
        return access(memory, W_OK | X_OK) == 0 ? std::filesystem::path(memory)
                                                : std::filesystem::temp_directory_path();
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline void WriteTextFile(const char *name, const std::string &text) {
    std::ofstream(name, std::ios::binary) << text;
}

inline std::string ReadTextFile(const char *name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline bool FileExists(const char *name) {
    return std::filesystem::exists(name);
}
