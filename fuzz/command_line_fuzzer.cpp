// The game's command line on arbitrary arguments. Parsing either refuses with
// a reason or stores only what the arguments say: --help and --version only
// when named, the data folder only as given after --data-dir.
//
// Input: the arguments, each ended by a NUL byte (the last one by the end of
// the input).
#include "command_line.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool Named(const std::vector<std::string> &arguments, const std::string &option) {
    return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
}

// The value of --data-dir as a following argument or after "=".
bool GivenAsDataFolder(const std::vector<std::string> &arguments, const std::string &folder) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--data-dir=" + folder ||
            (arguments[i] == "--data-dir" && i + 1 < arguments.size() &&
             arguments[i + 1] == folder)) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string> arguments = FuzzArguments("zeku", data, size);
    const std::vector<const char *> argv = ArgumentPointers(arguments);
    Options options;
    std::string error;
    if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, error)) {
        Require(!error.empty(), "a refused command line has a reason");
        return 0;
    }
    Require(error.empty(), "an accepted command line has no reason");
    Require(options.help == Named(arguments, "--help"), "--help is set only when named");
    Require(options.version == Named(arguments, "--version"), "--version is set only when named");
    Require(options.dataDir.empty() || GivenAsDataFolder(arguments, options.dataDir),
            "the data folder is one given after --data-dir");
    return 0;
}
