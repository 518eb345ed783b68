// Writing a generated file in one go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be created or written whole.
bool WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);
