/*
 * Scans a header's value once from left to right, cutting at each separator and trimming each
 * piece.
 */
#include "header_list.h"

#include <algorithm>

std::vector<std::string> HeaderListItems(const std::string &value, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    // With <=, an empty value still gives one item, "", so AcceptsEncoding can read parts[0]
    // unchecked.
    while (start <= value.size()) {
        const size_t end = std::min(value.find(separator, start), value.size());
        const std::string item = value.substr(start, end - start);
        const size_t first = item.find_first_not_of(" \t");
        items.push_back(first == std::string::npos
                            ? ""
                            : item.substr(first, item.find_last_not_of(" \t") - first + 1));
        start = end + 1;
    }
    return items;
}
