// Sound loading on arbitrary bytes, through the window kit's LoadSound (which
// decodes the whole file, whatever format it claims) and LoadMusic (which
// reads a stream's headers), on SDL's dummy audio driver. A load gives -1 or
// a handle that plays; the sounds are released after every input.
#include "fuzz_check.h"
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// LoadSound takes a path: the input goes into an in-memory file first.
int soundFile = -1;
std::string soundPath;

void WriteSoundFile(const uint8_t *data, size_t size) {
    Require(ftruncate(soundFile, 0) == 0, "the sound file can be emptied");
    size_t written = 0;
    while (written < size) {
        const ssize_t done = pwrite(soundFile, data + written, size - written, off_t(written));
        Require(done > 0, "the sound file can be written");
        written += size_t(done);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Require(sdlkit::OpenSound(), "the dummy audio driver opens");
    soundFile = memfd_create("zeku-fuzz-sound", 0);
    Require(soundFile >= 0, "an in-memory file can be made");
    soundPath = "/proc/self/fd/" + std::to_string(soundFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteSoundFile(data, size);
    const int32_t sound = LoadSound(soundPath.c_str());
    Require(sound >= -1, "a load gives a handle or -1");
    PlaySound(sound);
    const int32_t music = LoadMusic(soundPath.c_str());
    Require(music >= -1, "a load gives a handle or -1");
    PlayMusic(music);
    StopMusic();
    sdlkit::ReleaseSounds();
    return 0;
}
