// A private XDG_RUNTIME_DIR for one test, so that its lock file is its own
// and never that of a game running beside the tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class RuntimeDir {
  public:
    RuntimeDir() {
        char pattern[] = "/tmp/zeku-window-test-XXXXXX";
        path = mkdtemp(pattern);
        const char *old = getenv("XDG_RUNTIME_DIR");
        hadOld = old != nullptr;
        if (hadOld) {
            oldValue = old;
        }
        setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
    }
    RuntimeDir(const RuntimeDir &) = delete;
    RuntimeDir &operator=(const RuntimeDir &) = delete;
    ~RuntimeDir() {
        if (hadOld) {
            setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(path);
    }

    std::string path;

  private:
    bool hadOld = false;
    std::string oldValue;
};
