/*
 * Writes a 44-byte header and then the samples, with numbers low byte first. Both size fields come
 * from the sample count, so the header is complete before any data follows.
 */
#include "wav_encoder.h"

namespace {

void PutTag(std::vector<uint8_t> &out, const char *tag) {
    out.insert(out.end(), tag, tag + 4);
}

void PutLittleEndian(std::vector<uint8_t> &out, uint32_t value, int32_t bytes) {
    for (int32_t i = 0; i < bytes; ++i) {
        // 44100 is 0xAC44 and goes out in four bytes as 44 AC 00 00.
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

} // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t> &samples, int32_t sampleRate) {
    constexpr uint32_t BytesPerSample = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * BytesPerSample;
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
    // header, then the samples.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // PCM
    PutLittleEndian(out, 1, 2); // mono
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate) * BytesPerSample, 4);
    PutLittleEndian(out, BytesPerSample, 2);
    PutLittleEndian(out, 16, 2);
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t sample : samples) {
        PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}
