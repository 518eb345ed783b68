// In the browser there are no system fonts: the face is packaged with the
// page, at the place the build put it.
#include "core/system_face.h"
#include "core/kit_core.h"

#include <sys/stat.h>

bool kit::FindSystemFace(FontFile &file) {
    struct stat info;
    if (stat(ZEKU_PACKAGED_FACE, &info) != 0) {
        ReportFailure("no font for text: the page has no %s", ZEKU_PACKAGED_FACE);
        return false;
    }
    file = {ZEKU_PACKAGED_FACE, 0};
    return true;
}
