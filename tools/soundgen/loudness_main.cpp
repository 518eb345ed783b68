// zeku-loudness measures sound as the game's mixer writes it (raw 16-bit
// stereo at 44.1 kHz, as SDL's disk audio driver leaves it in a file) with
// the EBU R128 meter the sound generator levels by:
//
//   zeku-loudness FILE [FROM-FRAME [TO-FRAME]]
//
// prints "integrated I momentary M short-term S range R true-peak P": the
// integrated loudness, the loudest momentary and short-term loudness (LUFS),
// the loudness range (LU) and the true peak (dBTP) of the frames asked.
#include "loudness.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool ReadFrame(const char *text, size_t &frame) {
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    frame = static_cast<size_t>(value);
    return *text >= '0' && *text <= '9' && *end == '\0';
}

} // namespace

int main(int argc, char **argv) {
    size_t from = 0;
    size_t to = SIZE_MAX;
    if (argc < 2 || argc > 4 || (argc > 2 && !ReadFrame(argv[2], from)) ||
        (argc > 3 && !ReadFrame(argv[3], to))) {
        std::fprintf(stderr, "usage: zeku-loudness FILE [FROM-FRAME [TO-FRAME]]\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "zeku-loudness: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const size_t frames = bytes.size() / 4;
    to = std::min(to, frames);
    from = std::min(from, to);
    std::vector<int16_t> samples((to - from) * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t at = from * 4 + i * 2;
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                          static_cast<uint8_t>(bytes[at + 1]) << 8);
    }
    const Loudness loudness = MeasureStereo(samples);
    std::printf("integrated %.2f momentary %.2f short-term %.2f range %.2f true-peak %.2f\n",
                loudness.integrated, loudness.momentaryMax, loudness.shortTermMax, loudness.range,
                loudness.truePeak);
    return 0;
}
