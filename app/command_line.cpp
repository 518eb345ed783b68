/*
 * Turns the program's arguments into Options and prints the help, both driven by one table of
 * options. ParseCommandLine hands the table's names to ReadOptions, which splits the arguments
 * into options and values, then lets each given option's own entry check and store its value.
 * Usage walks the same table for its list, so a new entry is parsed and listed without further
 * code. Nothing is kept between calls; the results go into the caller's Options and error string.
 */
#include "command_line.h"

#include "command_options.h"
#include "pad_notation.h"
#include "player_name.h"
#include "settings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct OptionEntry {
    const char *name;
    const char *valueName; // null: a flag without a value
    // Usage pads only the first line of this text, so a help of two lines carries its own newline
    // and the 20 spaces that bring the second under the first.
    const char *help;
    // Stores the option (its value, when it takes one) into Options; false
    // when the value is malformed.
    bool (*apply)(Options &options, const std::string &value);
};

// The order here is the order of the list in the help. A flag's function has to return true: the
// message for a refused value appends `valueName`, which is null for a flag.
const OptionEntry OptionTable[] = {
    {"--data-dir", "DIR", "keep the best score in DIR (created when missing)",
     [](Options &options, const std::string &value) {
         options.dataDir = value;
         // An empty folder is refused because an empty `dataDir` means that none was named, and
         // the option would then be silently ignored. The value is stored before the check, so
         // Options may hold a refused value after a failure.
         return !value.empty();
     }},
    {"--fullscreen", nullptr, "cover the screen (F11 or Alt+Enter switches)",
     [](Options &options, const std::string &) {
         options.fullScreen = 1;
         return true;
     }},
    {"--window", nullptr, "play in a window",
     [](Options &options, const std::string &) {
         // 0 is a choice of its own, unlike the -1 that leaves it to the settings. Given together
         // with --fullscreen, whichever is applied later wins.
         options.fullScreen = 0;
         return true;
     }},
    {"--scale", "N", "a window N times 640 x 480 (F9 and F10 step it)",
     [](Options &options, const std::string &value) { return ReadScale(value, options.scale); }},
    {"--mute", nullptr, "start with the sound off (M switches)",
     [](Options &options, const std::string &) { return options.mute = true; }},
    {"--help", nullptr, "print this help and exit",
     [](Options &options, const std::string &) { return options.help = true; }},
    {"--replay", "FILE",
     "play back the recorded game in FILE, or at an http(s):// address\n"
     "                    (the keys for watching are below)",
     [](Options &options, const std::string &value) {
         options.replay = value;
         return !value.empty();
     }},
    {"--board", "URL",
     "send this run's games to the score board at URL (https, or http\n"
     "                    to this machine only)",
     [](Options &options, const std::string &value) {
         options.boardUrl = value;
         return IsWebAddress(value);
     }},
    {"--name", "NAME", "the name the games are sent to the board under",
     [](Options &options, const std::string &value) {
         options.boardName = value;
         return IsPlayerName(value);
     }},
    {"--seed", "N", "start every game from seed N (0 to 4294967295): a past day's run",
     [](Options &options, const std::string &value) {
         uint64_t seed = 0;
         // Parsed in 64 bits with the largest 32-bit value as the limit, so that 4294967296 is
         // refused instead of wrapping to 0 in the cast below. `seedGiven` is kept apart from the
         // seed because 0 is itself a valid seed.
         options.seedGiven = ParseDecimal(value, UINT32_MAX, seed);
         options.seed = static_cast<uint32_t>(seed);
         return options.seedGiven;
     }},
    {"--version", nullptr, "print the version and exit",
     [](Options &options, const std::string &) { return options.version = true; }},
};

} // namespace

bool ParseCommandLine(int argc, const char *const *argv, Options &options, std::string &error) {
    // One name for each table entry, in the table's order: the index that ReadOptions gives back
    // is used on OptionTable below, so leaving an entry out here would make later options run the
    // wrong function.
    std::vector<OptionName> names;
    for (const OptionEntry &entry : OptionTable) {
        names.push_back({entry.name, entry.valueName});
    }
    std::vector<GivenOption> given;
    if (!ReadOptions(argc, argv, names, given, error)) {
        return false;
    }
    // Stops at the first refused value; options applied before it stay in `options`, so the caller
    // should not use them after false. An empty DIR gives "--data-dir: '' is not a valid DIR".
    for (const GivenOption &option : given) {
        const OptionEntry &entry = OptionTable[option.option];
        if (!entry.apply(options, option.value)) {
            error = option.name + ": '" + option.value + "' is not a valid " + entry.valueName;
            return false;
        }
    }
    return true;
}

std::string Usage() {
    std::string usage = "usage: zeku [OPTION]...\n"
                        "A small vertical shooting game.\n"
                        "\n"
                        "options:\n";
    for (const OptionEntry &entry : OptionTable) {
        std::string left = std::string("  ") + entry.name;
        if (entry.valueName != nullptr) {
            left = left + " " + entry.valueName;
        }
        // Pads the left column to 20 characters, or to two more than its length when that is
        // longer: "  --data-dir DIR" has 16 and gets 4 spaces, while one of 19 would become 21 and
        // push its help to the right.
        left.resize(std::max<size_t>(left.size() + 2, 20), ' ');
        usage += left + entry.help + "\n";
    }
    // From here on the text is fixed and does not come from the table, so a changed key, folder
    // rule or settings path has to be changed here by hand too.
    usage += "\n"
             "keys:\n"
             "  arrow keys, keypad 2 4 6 8   move\n"
             "  Z, joypad button 0           fire; on the title, start\n"
             "  D, the joypad's north button on the title, with a board: today's run\n"
             "  M                            sound off or on\n"
             "  P, the joypad's Start        pause and go on, in play\n"
             "  F1, the joypad's Back        the options: sound, screen, keys, board\n"
             "  F12                          save the picture in the data folder\n"
             "  Escape                       quit\n"
             "  F11, Alt+Enter               full screen or window\n"
             "  F9, F10                      a smaller or larger window\n"
             "\n"
             "replays:\n"
             "  every game is recorded in replays/ of the data folder; the newest 100\n"
             "  and every one that set a best score are kept\n"
             "\n"
             "watching a replay (--replay):\n"
             "  P, the joypad's Start        hold and go on\n"
             "  . and ,                      the next frame, the one before (held)\n"
             "  [ and ], the shoulders       half and double the speed (1/4x to 8x)\n"
             "  Space held                   four times faster\n"
             "  Left, Right, Home            10 s back, 10 s on, the start\n"
             "  N                            the next life lost, boss come or fallen\n"
             "\n"
             "data folder (the best score):\n"
             "  the working directory when it holds media/, else $XDG_DATA_HOME/zeku\n"
             "  (~/.local/share/zeku when XDG_DATA_HOME is unset), or DIR of --data-dir\n"
             "\n"
             "score board (off unless chosen: --board, or send = true in [board] of the\n"
             "settings with its url and name):\n"
             "  each game with a score above 0 waits in outbox/ of the data folder until\n"
             "  the board has it; board-key there proves the name is yours\n"
             "\n"
             "settings (the window's scale and full screen, the sound's volumes and mute,\n"
             "kept when changed in play; your own keys):\n"
             "  $XDG_CONFIG_HOME/zeku/settings.ini (~/.config/zeku when XDG_CONFIG_HOME is\n"
             "  unset); an option above wins over the file for one run\n";
    return usage;
}
