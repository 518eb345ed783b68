// A command line from a fuzz input: the arguments, each ended by a NUL byte
// (the last one by the end of the input), after the program's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::vector<std::string> FuzzArguments(const char *program, const uint8_t *data,
                                              size_t size) {
    std::vector<std::string> arguments{program};
    std::string argument;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(argument);
            argument.clear();
        } else {
            argument.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0) {
        arguments.push_back(argument);
    }
    return arguments;
}

// argv for `arguments`, which must outlive it.
inline std::vector<const char *> ArgumentPointers(const std::vector<std::string> &arguments) {
    std::vector<const char *> argv;
    for (const std::string &argument : arguments) {
        argv.push_back(argument.c_str());
    }
    return argv;
}
