// The items of a header's list value ("gzip, br;q=0", "a, b"), as HTTP
// writes them: separated by a character, with spaces and tabs around each.
#pragma once

#include <string>
#include <vector>

// Every item, trimmed, empty ones kept: "a, ,b" is {"a", "", "b"}.
std::vector<std::string> HeaderListItems(const std::string &value, char separator = ',');
