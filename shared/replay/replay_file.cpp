#include "replay_file.h"

#include "pad_notation.h"
#include "version.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

const char *const GameVersion = ZekuVersion;

namespace {

const char *const FormatName = "zeku-replay";
const char *const OutcomeNames[] = {"game-over", "clear", "quit"};
constexpr size_t HashDigits = 8;

// Header fields in the order they are written; every one is required once.
enum Field { VersionField, SeedField, FramesField, ScoreField, OutcomeField, DateField, BestField };
const char *const FieldNames[] = {"game", "seed", "frames", "score", "outcome", "date", "best"};
constexpr size_t FieldCount = sizeof FieldNames / sizeof FieldNames[0];
// The longest value of each, in bytes: a version such as "1.0.0-rc.2+build.7"
// with room to spare; the digits of the largest seed, frame count and score
// (no leading zeros past them); "game-over"; a date as the game writes it
// ("2026-12-14T10:30:15+0100", 24) with room for fractions of a second or a
// named zone; "yes". A file's size thus says nothing the game did not.
constexpr size_t LongestValues[FieldCount] = {32, 10, 8, 10, 9, 40, 3};
static_assert(std::size(LongestValues) == FieldCount);

std::string LineReason(size_t line, const std::string &what) {
    return "line " + std::to_string(line) + ": " + what;
}

// Text of the file as a reason quotes it: at most a short stretch, and no
// byte that a terminal would act on.
std::string Quoted(const std::string &text) {
    constexpr size_t MaxQuoted = 40;
    std::string quoted = "'";
    for (size_t i = 0; i < text.size() && i < MaxQuoted; ++i) {
        quoted += std::isprint(static_cast<unsigned char>(text[i])) != 0 ? text[i] : '?';
    }
    return quoted + (text.size() > MaxQuoted ? "...'" : "'");
}

bool IsPrintable(const std::string &text) {
    for (char c : text) {
        if (std::isprint(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Eight lower-case hexadecimal digits, as FormatReplay writes them.
bool ParseHash(const std::string &word, uint32_t &hash) {
    if (word.size() != HashDigits) {
        return false;
    }
    hash = 0;
    for (char c : word) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = c >= 'a' && c <= 'f';
        if (!digit && !letter) {
            return false;
        }
        hash = hash * 16 + static_cast<uint32_t>(digit ? c - '0' : c - 'a' + 10);
    }
    return true;
}

// A decimal number from 0 to the largest value of T.
template <typename T> bool ParseNumber(const std::string &value, T &out) {
    uint64_t number = 0;
    if (!ParseDecimal(value, static_cast<uint64_t>(std::numeric_limits<T>::max()), number)) {
        return false;
    }
    out = static_cast<T>(number);
    return true;
}

bool ParseField(Field field, const std::string &value, Replay &replay, uint64_t &frames) {
    switch (field) {
    case VersionField:
        replay.gameVersion = value;
        return !value.empty() && IsPrintable(value);
    case SeedField:
        return ParseNumber(value, replay.seed);
    case FramesField:
        return ParseDecimal(value, MaxReplayFrames, frames);
    case ScoreField:
        return ParseNumber(value, replay.score);
    case OutcomeField:
        for (size_t i = 0; i < std::size(OutcomeNames); ++i) {
            if (value == OutcomeNames[i]) {
                replay.outcome = static_cast<Outcome>(i);
                return true;
            }
        }
        return false;
    case DateField:
        replay.date = value;
        return !value.empty() && IsPrintable(value);
    case BestField:
        replay.bestScore = value == "yes";
        return value == "yes" || value == "no";
    }
    return false;
}

// The first line and the header up to the blank line. `line` is left on the
// blank line.
bool ParseHeader(std::istringstream &in, size_t &line, Replay &replay, uint64_t &frames,
                 std::string &error) {
    std::string text;
    const std::string expected =
        std::string(FormatName) + ' ' + std::to_string(ReplayFormatVersion);
    if (!std::getline(in, text) || text.rfind(FormatName, 0) != 0) {
        error = "not a ZEKU replay (the first line is not '" + expected + "')";
        return false;
    }
    line = 1;
    if (text != expected) {
        error = "format " + Quoted(text) + " is not the one this game plays ('" + expected + "')";
        return false;
    }
    bool seen[FieldCount] = {};
    while (std::getline(in, text)) {
        ++line;
        if (text.empty()) {
            for (size_t field = 0; field < FieldCount; ++field) {
                if (!seen[field]) {
                    error = LineReason(line, std::string("the header has no '") +
                                                 FieldNames[field] + "' line");
                    return false;
                }
            }
            return true;
        }
        const size_t space = text.find(' ');
        const std::string name = text.substr(0, space);
        const std::string value = space == std::string::npos ? "" : text.substr(space + 1);
        size_t field = 0;
        while (field < FieldCount && name != FieldNames[field]) {
            ++field;
        }
        if (field == FieldCount) {
            error = LineReason(line, "unknown header line " + Quoted(name));
            return false;
        }
        if (seen[field]) {
            error = LineReason(line, "a second '" + name + "' line");
            return false;
        }
        seen[field] = true;
        if (value.size() > LongestValues[field]) {
            error = LineReason(line, "the " + name + " is over " +
                                         std::to_string(LongestValues[field]) + " bytes");
            return false;
        }
        if (!ParseField(static_cast<Field>(field), value, replay, frames)) {
            error = LineReason(line, Quoted(value) + " is not a valid " + name);
            return false;
        }
        if (field == FramesField && frames == 0) {
            error = LineReason(line, "a run of no frames: nothing was played");
            return false;
        }
    }
    error = "the file ends in its header";
    return false;
}

std::string MissingHash(uint64_t frame) {
    return "the state hash after frame " + std::to_string(frame) + " is missing";
}

// Pad words, and at the end of a line "# HASH" for the state after the last
// frame so far, which must be a multiple of HashInterval. A run is measured
// against the header's frames and the next state hash before it is stored:
// no word stores more than HashInterval pads, so what a file costs stays in
// proportion to its length, whatever its header claims.
bool ParseBody(std::istringstream &in, size_t line, uint64_t frames, Replay &replay,
               std::string &error) {
    std::string text;
    while (std::getline(in, text)) {
        ++line;
        const size_t mark = text.find('#');
        std::istringstream words(text.substr(0, mark));
        std::string word;
        while (words >> word) {
            int32_t pad = 0;
            uint64_t count = 0;
            if (!ParsePadWord(word, MaxReplayFrames, pad, count)) {
                error = LineReason(line, Quoted(word) + " is not a pad value or run");
                return false;
            }
            const uint64_t played = replay.pads.size();
            if (count > frames - played) {
                error = LineReason(line, "more pad values than the header's " +
                                             std::to_string(frames) + " frames");
                return false;
            }
            const uint64_t hashDue = (replay.hashes.size() + 1) * HashInterval;
            if (played == hashDue) {
                error = LineReason(line, MissingHash(hashDue));
                return false;
            }
            if (count > hashDue - played) {
                error =
                    LineReason(line, Quoted(word) + " runs past frame " + std::to_string(hashDue) +
                                         ", where a state hash is due");
                return false;
            }
            replay.pads.insert(replay.pads.end(), static_cast<size_t>(count), pad);
        }
        if (mark == std::string::npos) {
            continue;
        }
        std::istringstream rest(text.substr(mark + 1));
        std::string hashWord, extra;
        uint32_t hash = 0;
        const size_t played = replay.pads.size();
        if (!(rest >> hashWord) || !ParseHash(hashWord, hash) || (rest >> extra)) {
            error = LineReason(line, "'#' is not followed by one hash of 8 hexadecimal digits");
            return false;
        }
        if (played == 0 || played % HashInterval != 0 ||
            played / HashInterval != replay.hashes.size() + 1) {
            error = LineReason(line, "a state hash after frame " + std::to_string(played) +
                                         ", where the next is due after frame " +
                                         std::to_string((replay.hashes.size() + 1) * HashInterval));
            return false;
        }
        replay.hashes.push_back(hash);
    }
    if (replay.pads.size() != frames) {
        error = "the file ends after " + std::to_string(replay.pads.size()) +
                " pad values of the header's " + std::to_string(frames) + " frames";
        return false;
    }
    if (replay.hashes.size() != frames / HashInterval) {
        error = MissingHash((replay.hashes.size() + 1) * HashInterval);
        return false;
    }
    return true;
}

} // namespace

const char *OutcomeName(Outcome outcome) {
    return OutcomeNames[static_cast<int32_t>(outcome)];
}

std::string FormatReplay(const Replay &replay) {
    std::string out = std::string(FormatName) + ' ' + std::to_string(ReplayFormatVersion) + '\n';
    const std::string values[FieldCount] = {replay.gameVersion,
                                            std::to_string(replay.seed),
                                            std::to_string(replay.pads.size()),
                                            std::to_string(replay.score),
                                            OutcomeName(replay.outcome),
                                            replay.date,
                                            replay.bestScore ? "yes" : "no"};
    for (size_t field = 0; field < FieldCount; ++field) {
        out += std::string(FieldNames[field]) + ' ' + values[field] + '\n';
    }
    out += '\n';
    // One line a hash interval, ending with the hash of the state after it.
    for (size_t first = 0; first < replay.pads.size(); first += HashInterval) {
        const size_t count = std::min(HashInterval, replay.pads.size() - first);
        AppendPadWords(out, replay.pads.data() + first, count);
        const size_t hashIndex = first / HashInterval;
        if (count == HashInterval && hashIndex < replay.hashes.size()) {
            char hash[16];
            std::snprintf(hash, sizeof hash, " # %08x", replay.hashes[hashIndex]);
            out += hash;
        }
        out += '\n';
    }
    return out;
}

bool ParseReplay(const std::string &text, Replay &replay, std::string &error) {
    replay = Replay{};
    std::istringstream in(text);
    size_t line = 0;
    uint64_t frames = 0;
    return ParseHeader(in, line, replay, frames, error) &&
           ParseBody(in, line, frames, replay, error);
}

bool ReadReplayFile(const std::string &path, Replay &replay, std::string &error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open it";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        error = path + ": cannot read it";
        return false;
    }
    if (!ParseReplay(text, replay, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}
