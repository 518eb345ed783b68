// A recorded game and its text file: the seed its play started from, the pad
// of every play frame and, every HashInterval frames, a hash of the play
// state. docs/replays.md describes the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t ReplayFormatVersion = 1;
// A state hash after every 60th play frame: playback can name the second
// where a run went its own way.
constexpr size_t HashInterval = 60;
// Some 46 hours of play; longer claims are refused rather than allocated.
constexpr uint64_t MaxReplayFrames = 10000000;

enum class Outcome { GameOver, Clear, Quit };

struct Replay {
    std::string gameVersion;
    uint32_t seed = 0;
    int32_t score = 0;
    Outcome outcome = Outcome::Quit;
    // When the game ended, local time: "2026-12-14T10:30:15+0100".
    std::string date;
    // The game beat the best score saved before it.
    bool bestScore = false;
    std::vector<int32_t> pads;
    // hashes[k]: the state after play frame HashInterval * (k + 1).
    std::vector<uint32_t> hashes;
};

const char *OutcomeName(Outcome outcome);

// The game's version, as replays record it.
extern const char *const GameVersion;

std::string FormatReplay(const Replay &replay);

// False, with a one-line reason, for a file of another format or version, a
// damaged or incomplete one: a file is played only when it is whole.
bool ParseReplay(const std::string &text, Replay &replay, std::string &error);

// Reads the file at `path` with ParseReplay; the reason names the file.
bool ReadReplayFile(const std::string &path, Replay &replay, std::string &error);
