// zeku-board's command line on arbitrary arguments, the moderate subcommand's
// among them. Parsing either refuses with a reason or takes only what the
// arguments say: moderation only when "moderate" is one of them, each of its
// words one of the arguments, and the server's switches only when named.
//
// Input: the arguments, each ended by a NUL byte (the last one by the end of
// the input).
#include "board_options.h"
#include "fuzz_arguments.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool Named(const std::vector<std::string> &arguments, const std::string &word) {
    return std::find(arguments.begin(), arguments.end(), word) != arguments.end();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::vector<std::string> arguments = FuzzArguments("zeku-board", data, size);
    const std::vector<const char *> argv = ArgumentPointers(arguments);
    BoardCommandLine line;
    std::string error;
    const bool read =
        ParseBoardCommandLine(static_cast<int>(argv.size()), argv.data(), line, error);
    Require(!line.moderate || Named(arguments, "moderate"), "moderation only when named");
    if (!read) {
        Require(!error.empty(), "a refused command line has a reason");
        return 0;
    }
    Require(error.empty(), "an accepted command line has no reason");
    if (line.moderate) {
        for (const std::string &word : line.moderation.words) {
            Require(Named(arguments, word), "each of moderate's words is an argument");
        }
        Require(line.moderation.database.empty() || Named(arguments, line.moderation.database) ||
                    Named(arguments, "--database=" + line.moderation.database),
                "moderate's database is one given");
        return 0;
    }
    const BoardOptions &options = line.options;
    // -h may stand among other short flags: "-hh".
    const bool helpNamed =
        std::any_of(arguments.begin() + 1, arguments.end(), [](const std::string &a) {
            return a == "--help" || (a.size() >= 2 && a[0] == '-' && a[1] == 'h');
        });
    Require(!options.help || helpNamed, "--help is set only when named");
    Require(options.help || !(Named(arguments, "--help") || Named(arguments, "-h")),
            "--help is set when named");
    Require(options.version == Named(arguments, "--version"), "--version is set only when named");
    Require(options.metricsFromAnywhere == Named(arguments, "--metrics-from-anywhere"),
            "--metrics-from-anywhere is set only when named");
    Require(options.port >= 0 && options.port <= 65535, "the port is a port");
    return 0;
}
