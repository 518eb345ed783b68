// ALSA's library reports each step of a failed open (a missing card, a PCM it
// cannot name) on standard error, some eight lines before SDL gives up on it
// and the game says "no sound" on its own line. Its reporter is replaced by a
// silent one in the library SDL loads, before SDL loads it; where the library
// is not installed there is nothing to quiet. (Not in the browser: no ALSA.)
#include "sdl/sdl_backend.h"

#include <dlfcn.h>

namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaReporter = void (*)(const char *file, int line, const char *function, int error,
                              const char *format, ...);
using SetAlsaReporter = int (*)(AlsaReporter);

void SayNothing(const char *, int, const char *, int, const char *, ...) {}

} // namespace

void sdlkit::KeepAlsaMessagesOff() {
    // The name SDL opens, so that both hold the one copy of the library; it
    // stays loaded, as SDL keeps it.
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    const auto setReporter =
        reinterpret_cast<SetAlsaReporter>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setReporter != nullptr) {
        setReporter(SayNothing);
    }
}
