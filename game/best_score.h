// The best score between runs: a pair of small text files in the working
// directory, "data.txt" with the scrambled score and "data2.txt" with the
// multiplier that scrambled it, both followed by random filler digits.
#pragma once

#include <cstdint>

// s = K - m * bestScore is stored; K and the range of m are fixed here. A
// six-digit field holds 0..99999, so every score up to K / 9 = 11110 can be
// scrambled with any multiplier; larger ones narrow the draw, and anything
// above K / 2 is stored as K / 2.
constexpr int32_t ScrambleConstant = 99991;
constexpr int32_t LowestMultiplier = 2;
constexpr int32_t HighestMultiplier = 9;
constexpr int32_t LargestStoredScore = ScrambleConstant / LowestMultiplier;

// Sets bestScore from the pair; a pair that does not decode is reset to "0"
// and "0" and the best score is 0. Missing files leave it as it was.
void LoadBestScore();
// Raises bestScore to score if higher, then rewrites the pair.
void SaveBestScore();

// The steps of rewriting the pair, in order. Tests set failingSaveStep to make
// one of them fail as the system would; NoSaveStep lets every step run.
enum SaveStep : int32_t {
    OpenNewScoreFile,
    OpenNewMultiplierFile,
    WriteNewScoreFile,
    WriteNewMultiplierFile,
    ReplaceScoreFile,
    ReplaceMultiplierFile,
    NoSaveStep
};
extern int32_t failingSaveStep;

// While set, a save still draws its numbers and raises bestScore, but no file
// is touched: a replay's playback changes nothing on disk.
extern bool savingSwitchedOff;
