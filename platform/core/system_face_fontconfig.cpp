// The desktop's default fixed-pitch face for Japanese, as fontconfig chooses
// it. A configuration of its own, loaded for the look-up and dropped after it,
// leaves nothing of fontconfig behind.
#include "core/kit_core.h"
#include "core/system_face.h"

#include <fontconfig/fontconfig.h>

bool kit::FindSystemFace(FontFile &file) {
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *pattern =
        FcNameParse(reinterpret_cast<const FcChar8 *>("monospace:lang=ja:scalable=true"));
    FcPattern *match = nullptr;
    if (config != nullptr && pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        match = FcFontMatch(config, pattern, &result);
    }
    FcChar8 *path = nullptr;
    const bool found =
        match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        file.path = reinterpret_cast<const char *>(path);
        file.index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    } else {
        ReportFailure("no font for text: fontconfig finds no fixed-pitch face");
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    if (config != nullptr) {
        FcConfigDestroy(config);
    }
    return found;
}
