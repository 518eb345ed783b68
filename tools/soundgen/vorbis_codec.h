// Ogg Vorbis through libvorbis, mono. The stream's serial number is fixed, so
// that the same samples always give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeVorbis(const std::vector<float> &samples, int32_t sampleRate);
// The samples a player decodes from the file; empty when it cannot be read.
std::vector<float> DecodeVorbis(const std::vector<uint8_t> &bytes);
