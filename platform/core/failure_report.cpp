// One-line reasons on standard error for what the kit could not do; the game
// itself never reports failures.
#include "core/kit_core.h"

#include <cstdarg>
#include <cstdio>

void kit::ReportFailure(const char *format, ...) {
    char reason[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    // A path or a library message may hold line breaks; the report stays one line.
    for (char *c = reason; *c != '\0'; ++c) {
        if (*c == '\n' || *c == '\r') {
            *c = ' ';
        }
    }
    fprintf(stderr, "zeku: %s\n", reason);
}
