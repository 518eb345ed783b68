// What SDL is not given of a WAV file. Chunks that claim more bytes than the
// file holds would have it allocate what they claim (up to 4 GB) before
// finding the file short: the lengths are cut to what is there, so a cut file
// plays what it has. An absurd sample rate overflows SDL's resampler: such a
// file is refused.
#include "sdl/sdl_backend.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t ChunkHeaderBytes = 8;
constexpr uint32_t LowestRate = 1000;
constexpr uint32_t HighestRate = 384000;
constexpr uint32_t MostChannels = 8;

uint32_t ReadLength(const uint8_t *at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void WriteLength(uint8_t *at, uint32_t length) {
    for (int shift = 0; shift < 32; shift += 8) {
        *at++ = static_cast<uint8_t>(length >> shift);
    }
}

// Cuts the length field at `at` to `available` bytes when it claims more.
void CutLength(uint8_t *at, size_t available) {
    const size_t fits = std::min<size_t>(available, UINT32_MAX);
    if (ReadLength(at) > fits) {
        WriteLength(at, static_cast<uint32_t>(fits));
    }
}

} // namespace

bool sdlkit::PrepareWave(std::vector<uint8_t> &file) {
    constexpr size_t RiffHeaderBytes = 12; // "RIFF", length, "WAVE"
    constexpr size_t BareHeaderBytes = 4;  // "WAVE" alone: SDL takes a file without its RIFF header
    constexpr size_t FormatBytes = 16;
    size_t at = 0;
    if (file.size() >= RiffHeaderBytes && std::memcmp(file.data(), "RIFF", 4) == 0 &&
        std::memcmp(file.data() + 8, "WAVE", 4) == 0) {
        CutLength(file.data() + 4, file.size() - ChunkHeaderBytes);
        at = RiffHeaderBytes;
    } else if (file.size() >= BareHeaderBytes && std::memcmp(file.data(), "WAVE", 4) == 0) {
        at = BareHeaderBytes;
    } else {
        return true;
    }
    while (file.size() - at >= ChunkHeaderBytes) {
        const size_t body = at + ChunkHeaderBytes;
        CutLength(file.data() + at + 4, file.size() - body);
        // Chunks are padded to an even length.
        const size_t length = ReadLength(file.data() + at + 4);
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && length >= FormatBytes) {
            const uint32_t channels = file[body + 2] | uint32_t{file[body + 3]} << 8;
            const uint32_t rate = ReadLength(file.data() + body + 4);
            if (channels == 0 || channels > MostChannels || rate < LowestRate ||
                rate > HighestRate) {
                return false;
            }
        }
        at = body + length + (length & 1);
        if (at > file.size()) {
            break;
        }
    }
    return true;
}
