// The programs' command lines, read by CLI11. Each program names its options
// and checks their values; what is wrong with the line itself is refused here
// in the same words for every program.
#pragma once

#include <string>
#include <vector>

struct OptionName {
    const char *names;     // "--scale", or "-h,--help" for more than one
    const char *valueName; // "N" in "--scale N"; null for a flag
};

struct GivenOption {
    size_t option;    // its index in the names
    std::string name; // its long name: "--help" for "-h,--help"
    std::string value;
};

// A word that starts a part of the program with options of its own, and
// takes the words after it that none of them takes: "zeku-board moderate
// --database URL log". An option has one meaning in the whole program: a
// flag in one part is a flag in all.
struct SubcommandName {
    const char *name;
    std::vector<OptionName> options;
};

struct GivenCommand {
    // The subcommand's index; -1 for the program itself.
    int subcommand = -1;
    // The subcommand's options when one is given, else the program's.
    std::vector<GivenOption> options;
    // The subcommand's other words in their order, "-x" among them.
    std::vector<std::string> words;
};

// Reads argv[1..] into the options given, in the order given. Returns false
// with a one-line reason for a word that names no option ("unknown option
// 'saves'", as for "-", "--" or "--bogus=1"), then, in the order given, for a
// flag with a value ("--help takes no value") or an option without one, last
// or before another option ("--scale needs a value N"). A value that starts
// with "-" is given as --name=value. A short name stands alone: "-h" is
// --help, "-hx" no option.
bool ReadOptions(int argc, const char *const *argv, const std::vector<OptionName> &names,
                 std::vector<GivenOption> &given, std::string &error);

// ReadOptions for a program with subcommands. Refuses as well an option of
// the program before a subcommand ("--workers cannot go with moderate"). The
// subcommand is known in `command` when its own options are refused.
bool ReadCommand(int argc, const char *const *argv, const std::vector<OptionName> &names,
                 const std::vector<SubcommandName> &subcommands, GivenCommand &command,
                 std::string &error);
