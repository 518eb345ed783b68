// The kit's configuration, for the layer above the game: the program's entry
// point calls these before RunGame. The game never includes this header.
#pragma once

#include <string>
#include <vector>

namespace kit {

// The folders a relative picture path (media/...) is looked up in, in order;
// the first that holds the file is used. Empty (the default): the working
// directory alone.
void SetPictureFolders(const std::vector<std::string> &folders);

// Prints "zeku: <reason>" as one line on standard error.
void ReportFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace kit
