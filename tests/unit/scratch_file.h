// Files that tests write for themselves, in the test run's temporary directory.
#pragma once

#include "kit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

inline std::string WriteScratchFile(const std::string &name, const std::string &bytes) {
    const std::string path = testing::TempDir() + name;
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
