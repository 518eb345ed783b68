// The notation of pad scripts, shared by `zeku-sim --input` and replay files:
// whitespace-separated words, each a pad value (decimal, optionally negative,
// or hexadecimal with 0x) taken as 32 pad bits, or VALUE*COUNT for a run of
// COUNT equal values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Digits only, at most `limit`.
bool ParseDecimal(const std::string &text, uint64_t limit, uint64_t &value);

// One word: its value and how many frames it stands for (1 without *COUNT).
// COUNT is from 1 to `maxCount`. False for anything else.
bool ParsePadWord(const std::string &word, uint64_t maxCount, int32_t &pad, uint64_t &count);

// Appends `pads` as words separated by single spaces, each run of equal
// values as one VALUE*COUNT word.
void AppendPadWords(std::string &out, const int32_t *pads, size_t count);
