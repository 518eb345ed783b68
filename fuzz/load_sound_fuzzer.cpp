// Sound loading on arbitrary bytes, through the window kit's LoadSound (which
// decodes the whole file, whatever format it claims) and LoadMusic (which
// reads a stream's headers), on SDL's dummy audio driver. A load gives -1 or
// a handle that plays; the sounds are released after every input.
#include "fuzz_check.h"
#include "kit.h"
#include "memory_file.h"
#include "sdl/sdl_backend.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// LoadSound takes a path: the input goes into an in-memory file first.
MemoryFile *soundFile = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Require(sdlkit::OpenSound(), "the dummy audio driver opens");
    soundFile = new MemoryFile("zeku-fuzz-sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    soundFile->Write(data, size);
    const int32_t sound = LoadSound(soundFile->Path());
    Require(sound >= -1, "a load gives a handle or -1");
    PlaySound(sound);
    const int32_t music = LoadMusic(soundFile->Path());
    Require(music >= -1, "a load gives a handle or -1");
    PlayMusic(music);
    StopMusic();
    sdlkit::ReleaseSounds();
    return 0;
}
