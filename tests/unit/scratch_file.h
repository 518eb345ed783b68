// Files that tests write for themselves, in a temporary folder of their own.
#pragma once

#include "kit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// This test process's own folder, ending in '/', removed when the process
// ends: ctest runs every test in a process of its own, side by side, and two
// tests writing one path would read each other's half-written files.
inline const std::string &ScratchFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = testing::TempDir() + "zeku-scratch-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) {
                ADD_FAILURE() << "cannot make a scratch folder in " << testing::TempDir();
            }
            path = pattern + "/";
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

inline std::string WriteScratchFile(const std::string &name, const std::string &bytes) {
    const std::string path = ScratchFolder() + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

// A picture that cannot be loaded gives -1 and one line on standard error
// naming the file.
inline void ExpectLoadFailsWithOneReportLine(const std::string &path) {
    testing::internal::CaptureStderr();
    const int32_t handle = LoadImage(path.c_str());
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(report.rfind("zeku: cannot load picture " + path + ": ", 0), 0u) << report;
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
}
