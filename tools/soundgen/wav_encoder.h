// 16-bit mono PCM WAV files.
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeWav(const std::vector<int16_t> &samples, int32_t sampleRate);
