// Where the text face comes from when no font file is given: the desktop's
// fixed-pitch face for Japanese, or the face packaged with the browser build.
#pragma once

#include <string>

namespace kit {

struct FontFile {
    std::string path;
    int index = 0; // the face within the file
};

// False, having said why on standard error, when there is none.
bool FindSystemFace(FontFile &file);

} // namespace kit
