/*
 * Turns the simulator's arguments into one filled SimOptions: what to run, what to print and which
 * files to write. ParseSimOptions first goes through the given options, checking each value, and
 * opens a replay or pad script only after that loop. A run then gets its pads from one of two
 * sources: a replay, which also sets seed and frame count, or a script, which ReadAll loads and
 * ParsePadScript expands to one pad per frame. Failures come back as false with a one-line reason
 * in `error`.
 */
#include "sim_options.h"

#include "command_options.h"
#include "pad_notation.h"
#include "replay_file.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

const char *const SimUsage = "usage: zeku-sim [--seed N] [--frames N] [--input FILE] [--draws] "
                             "[--sounds] [--png FILE] [--record FILE]\n"
                             "       zeku-sim --replay FILE [--draws] [--sounds] [--png FILE]\n";

namespace {

// The path "-" means standard input, so a script can be piped in. A named file is opened in binary
// mode, which keeps its bytes as they are.
bool ReadAll(const std::string &path, std::string &text, std::string &error) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "cannot read the input from standard input";
            return false;
        }
        return true;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open the input file '" + path + "'";
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read the input file '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

// Works in one pass over the text: "1*3 0x10 # end" gives the pads 1, 1, 1, 16. Earlier contents
// of `pads` are dropped first; on failure it holds the words read before the bad one.
bool ParsePadScript(const std::string &text, std::vector<int32_t> &pads, std::string &error) {
    pads.clear();
    size_t line = 1;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            // Stops on the newline without consuming it, so that the whitespace branch below still
            // counts the line.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
            continue;
        }
        // The cast matters: isspace is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            line += c == '\n' ? 1 : 0;
            ++i;
            continue;
        }
        const size_t start = i;
        // A '#' ends a word even without a space before it, so "5#left" reads as 5.
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) == 0 &&
               text[i] != '#') {
            ++i;
        }
        const std::string word = text.substr(start, i - start);
        int32_t pad = 0;
        uint64_t count = 0;
        // Frames still free under the limit. With 10 left, VALUE*10 fits and VALUE*11 is refused
        // before the insert allocates anything.
        const uint64_t room = MaxReplayFrames - std::min<uint64_t>(pads.size(), MaxReplayFrames);
        if (!ParsePadWord(word, MaxReplayFrames, pad, count)) {
            std::ostringstream reason;
            reason << "input line " << line << ": '" << word
                   << "' is not a 32-bit integer (decimal, or hexadecimal with 0x), alone or as "
                      "VALUE*COUNT";
            error = reason.str();
            return false;
        }
        if (count > room) {
            error = "input line " + std::to_string(line) + ": more than " +
                    std::to_string(MaxReplayFrames) + " frames";
            return false;
        }
        pads.insert(pads.end(), count, pad);
    }
    return true;
}

bool ParseSimOptions(int argc, char **argv, SimOptions &options, std::string &error) {
    enum Option { Draws, Sounds, Help, Seed, Frames, Input, Png, Replay, Record };
    // Must stay in the order of the enum above: option.option indexes this table and is also
    // compared with the enumerators.
    const std::vector<OptionName> names = {
        {"--draws", nullptr}, {"--sounds", nullptr}, {"-h,--help", nullptr},
        {"--seed", "N"},      {"--frames", "N"},     {"--input", "FILE"},
        {"--png", "FILE"},    {"--replay", "FILE"},  {"--record", "FILE"},
    };
    std::vector<GivenOption> given;
    if (!ReadOptions(argc, argv, names, given, error)) {
        return false;
    }
    std::string inputPath;
    std::string runOption; // the last of --seed, --frames, --input
    for (const GivenOption &option : given) {
        const std::string &name = option.name;
        const std::string &value = option.value;
        if (names[option.option].valueName == nullptr) {
            bool &flag = option.option == Draws    ? options.draws
                         : option.option == Sounds ? options.sounds
                                                   : options.help;
            flag = true;
            continue;
        }
        // Remembered by name, since the value alone cannot show that an option was given: --seed 1
        // equals the default.
        if (option.option == Seed || option.option == Frames || option.option == Input) {
            runOption = name;
        }
        uint64_t number = 0;
        if (option.option == Seed) {
            if (!ParseDecimal(value, std::numeric_limits<uint32_t>::max(), number)) {
                error = "--seed needs an unsigned 32-bit decimal number, not '" + value + "'";
                return false;
            }
            options.seed = static_cast<uint32_t>(number);
        } else if (option.option == Frames) {
            // The bound keeps the cast to int32_t below from overflowing.
            if (!ParseDecimal(value, std::numeric_limits<int32_t>::max(), number)) {
                error = "--frames needs a decimal number from 0 to 2147483647, not '" + value + "'";
                return false;
            }
            options.frames = static_cast<int32_t>(number);
        } else if (value.empty()) {
            // Only file options get this far. An empty path means "not given" further down, so it
            // is refused here.
            error = name + " needs a file name";
            return false;
        } else if (option.option == Input) {
            inputPath = value;
        } else if (option.option == Replay) {
            options.replayPath = value;
        } else if (option.option == Record) {
            options.recordPath = value;
        } else {
            options.pngPath = value;
        }
    }
    // Help returns before any file is read or the --replay conflict is checked, though a malformed
    // value has already failed above.
    if (options.help) {
        return true;
    }
    if (!options.replayPath.empty()) {
        // Checked after the loop, so the conflict is found whichever option comes first.
        if (!runOption.empty()) {
            error = runOption + " cannot go with --replay: the replay holds the whole run";
            return false;
        }
        if (!ReadReplayFile(options.replayPath, options.replay, error)) {
            return false;
        }
        options.seed = options.replay.seed;
        options.pads = options.replay.pads;
        // One pad per frame, so the pad count is the length of the run.
        options.frames = static_cast<int32_t>(options.pads.size());
        return true;
    }
    if (inputPath.empty()) {
        return true;
    }
    std::string text;
    // The script leaves `frames` alone: 10 pads with the default 3000 frames still ask for 3000,
    // the rest played with pad 0.
    return ReadAll(inputPath, text, error) && ParsePadScript(text, options.pads, error);
}
