/*
 * Reads the board's command line into BoardCommandLine, either as the server's options or as the
 * moderate subcommand. BoardOptionTable pairs each server option's name with a function that
 * checks its value and stores it. ParseBoardCommandLine gives the names to ReadCommand, which
 * splits up the arguments, then calls the function of each option found. The option's index ties
 * the two steps together, so names must be passed in the table's order. Ranges are checked here,
 * in the small parsers that the table's functions share.
 */
#include "board_options.h"

#include "command_options.h"
#include "open_database.h"
#include "pad_notation.h"

#include <cstdlib>
#include <vector>

// The defaults are plain text here and must be kept in step by hand with the values the options
// start from. The two --verifier- options of the table are left out, being for the processes the
// board starts itself.
const char *const BoardUsage =
    "usage: zeku-board [--listen ADDRESS:PORT] [--database URL] [--workers N] [--site DIR]\n"
    "                  [--address-rate R] [--player-rate R] [--pending-cap N] [--lease S]\n"
    "                  [--names-per-address N] [--daily-attempts-per-address N]\n"
    "                  [--player-storage BYTES] [--address-bytes-per-day BYTES]\n"
    "                  [--keep-refused DAYS]\n"
    "                  [--max-connections N] [--connections-per-address N]\n"
    "                  [--request-threads N] [--trusted-proxy ADDRESS]...\n"
    "                  [--metrics-from-anywhere]\n"
    "  --listen ADDRESS:PORT  where to answer (default 127.0.0.1:8650)\n"
    "  --database URL         sqlite:PATH (default: sqlite: in\n"
    "                         $XDG_DATA_HOME/zeku-board/board.sqlite) or postgresql://...\n"
    "  --workers N            verifier processes (default: one a core)\n"
    "  --site DIR             the browser build, served under /play/\n"
    "  --address-rate R       requests a second from one address (default 20; 0: no limit)\n"
    "  --player-rate R        runs and seeds a second from one player (default 1; 0: no limit)\n"
    "  --pending-cap N        runs of one player waiting for verification (default 10)\n"
    "  --lease S              seconds a verifier holds a run before another may (default 30)\n"
    "  --names-per-address N  names claimed from one address (IPv6: one /64) a day\n"
    "                         (default 10; 0: no limit)\n"
    "  --daily-attempts-per-address N\n"
    "                         names that start one day's run from one address (IPv6: one\n"
    "                         /64) (default 3; 0: no limit)\n"
    "  --player-storage BYTES replay bytes one player keeps, K or M for KiB or MiB\n"
    "                         (default 32M; 0: no limit)\n"
    "  --address-bytes-per-day BYTES\n"
    "                         replay bytes sent from one address a UTC day, across all its\n"
    "                         names (default 64M; 0: no limit)\n"
    "  --keep-refused DAYS    days a refused run keeps its replay (default 7)\n"
    "  --max-connections N    connections open at once (default 10000; 0: no cap)\n"
    "  --connections-per-address N\n"
    "                         of them from one address or IPv6 /64 (default 64; 0: no cap)\n"
    "  --request-threads N    threads answering requests, each with a connection to the\n"
    "                         database (default 16 on SQLite, 8 on PostgreSQL)\n"
    "  --trusted-proxy ADDRESS  a proxy (an address or CIDR block, IPv4 or IPv6; again\n"
    "                         for more) whose connections speak for the client in\n"
    "                         X-Forwarded-For: its limits per address count that client\n"
    "  --metrics-from-anywhere  GET /metrics from any address, not only the loopback\n"
    "  --help, --version\n"
    "       zeku-board moderate [--database URL] ACTION   (zeku-board moderate --help)\n";

namespace {

// Digits alone, as zeku's and zeku-sim's numbers.
bool ParseInteger(const std::string &text, long low, long high, int &value) {
    // The low bound is compared as unsigned, so it must not be negative: -1 would become a huge
    // number and refuse everything. The high bound must fit an int for the cast below. A refused
    // text leaves the value as it was.
    uint64_t number = 0;
    if (!ParseDecimal(text, static_cast<uint64_t>(high), number) ||
        number < static_cast<uint64_t>(low)) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// "4096", "64K", "32M": bytes, KiB or MiB, up to a TiB.
bool ParseBytes(const std::string &text, int64_t &bytes) {
    const std::string digits = !text.empty() && (text.back() == 'K' || text.back() == 'M')
                                   ? text.substr(0, text.size() - 1)
                                   : text;
    int number = 0;
    if (!ParseInteger(digits, 0, 1 << 30, number)) {
        return false;
    }
    // Without a suffix the digits are as long as the text, and the number counts bytes. "64K"
    // gives 64 << 10 = 65536 and "32M" gives 32 << 20 = 33554432.
    const int shift = digits.size() == text.size() ? 0 : text.back() == 'K' ? 10 : 20;
    // The largest number let through, 1 << 30, shifted by 20 is 2^50, so the shift cannot overflow
    // before the bound is tested. The bound itself is allowed: 1048576M passes, 1048577M does not.
    // By then the field has been written, so after false it must not be used.
    bytes = int64_t{number} << shift;
    return bytes <= int64_t{1} << 40;
}

bool ParseRate(const std::string &text, double &rate) {
    char *end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // An empty text has to be tested by itself, since strtod reads it as 0 with nothing left over.
    // The range is written as a negated "within" so that NaN, for which every comparison is false,
    // is refused too.
    if (text.empty() || *end != '\0' || !(number >= 0 && number <= 1e6)) {
        return false;
    }
    rate = number;
    return true;
}

bool ParseListen(const std::string &text, BoardOptions &options) {
    // The last colon parts host from port, because an IPv6 address has colons of its own. A colon
    // at the start would mean an empty host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string host = text.substr(0, colon);
    // [::1]:8650
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        // The brackets only keep the address apart from the port: "[::1]:8650" is stored as host
        // "::1" and port 8650.
        host = host.substr(1, host.size() - 2);
    }
    options.host = host;
    // Port 0 is accepted. The host is already stored if the port turns out to be bad.
    return ParseInteger(text.substr(colon + 1), 0, 65535, options.port);
}

bool ReadDatabaseUrl(const std::string &text, std::string &url, std::string &error) {
    // Stored before it is checked; on false the reason is in the error and the caller gives up.
    url = text;
    return IsDatabaseUrl(text, error);
}

// Stores the option's value into the options; false when it is malformed,
// with the reason when there is more to say than "bad value".
using ApplyOption = bool (*)(BoardOptions &options, const std::string &value, std::string &error);

// One row of the table: what ReadCommand recognises, and what is done with the value it found.
struct BoardOption {
    OptionName name;
    ApplyOption apply;
};

// The readers of the options that differ only in their field (and range).
template <int BoardOptions::*Field, long Low, long High>
bool Whole(BoardOptions &options, const std::string &value, std::string &) {
    // Field and bounds are template arguments, so each use is a plain function that fits
    // ApplyOption's pointer, which a lambda with captures would not. Both bounds are allowed
    // values.
    return ParseInteger(value, Low, High, options.*Field);
}

template <double BoardOptions::*Field>
bool Rate(BoardOptions &options, const std::string &value, std::string &) {
    return ParseRate(value, options.*Field);
}

template <int64_t BoardOptions::*Field>
bool Bytes(BoardOptions &options, const std::string &value, std::string &) {
    return ParseBytes(value, options.*Field);
}

// A new option needs a row here and a line in BoardUsage. A null second name marks an option
// without a value. The flags' functions return the assignment itself, which is true, and so report
// success.
const BoardOption BoardOptionTable[] = {
    {{"-h,--help", nullptr},
     [](BoardOptions &o, const std::string &, std::string &) { return o.help = true; }},
    {{"--version", nullptr},
     [](BoardOptions &o, const std::string &, std::string &) { return o.version = true; }},
    {{"--metrics-from-anywhere", nullptr},
     [](BoardOptions &o, const std::string &, std::string &) {
         return o.metricsFromAnywhere = true;
     }},
    {{"--listen", "ADDRESS:PORT"},
     [](BoardOptions &o, const std::string &v, std::string &) { return ParseListen(v, o); }},
    {{"--database", "URL"},
     [](BoardOptions &o, const std::string &v, std::string &error) {
         return ReadDatabaseUrl(v, o.database, error);
     }},
    {{"--workers", "N"}, Whole<&BoardOptions::workers, 1, 256>},
    {{"--request-threads", "N"}, Whole<&BoardOptions::requestThreads, 1, 256>},
    {{"--site", "DIR"},
     [](BoardOptions &o, const std::string &v, std::string &) {
         o.site = v;
         return !v.empty();
     }},
    {{"--address-rate", "R"}, Rate<&BoardOptions::addressRate>},
    {{"--player-rate", "R"}, Rate<&BoardOptions::playerRate>},
    {{"--pending-cap", "N"}, Whole<&BoardOptions::pendingCap, 1, 1000000>},
    {{"--lease", "S"}, Whole<&BoardOptions::leaseSeconds, 1, 3600>},
    {{"--names-per-address", "N"}, Whole<&BoardOptions::namesPerAddress, 0, 1000000>},
    {{"--daily-attempts-per-address", "N"},
     Whole<&BoardOptions::dailyAttemptsPerAddress, 0, 1000000>},
    {{"--player-storage", "BYTES"}, Bytes<&BoardOptions::playerStorage>},
    {{"--address-bytes-per-day", "BYTES"}, Bytes<&BoardOptions::addressBytesPerDay>},
    {{"--keep-refused", "DAYS"}, Whole<&BoardOptions::keepRefusedDays, 0, 36500>},
    {{"--max-connections", "N"}, Whole<&BoardOptions::maxConnections, 0, 1000000>},
    {{"--connections-per-address", "N"}, Whole<&BoardOptions::connectionsPerAddress, 0, 1000000>},
    {{"--trusted-proxy", "ADDRESS"},
     [](BoardOptions &o, const std::string &v, std::string &) { return o.trustedProxies.Add(v); }},
    // The descriptors a verifier process is started with (verifier_pool.cpp).
    {{"--verifier-worker", "FD"}, Whole<&BoardOptions::verifierWakeFd, 0, 65535>},
    {{"--verifier-report", "FD"}, Whole<&BoardOptions::verifierReportFd, 0, 65535>},
};

// Has its own short list of options: the server's options do not belong to moderate, apart from
// the database.
const SubcommandName ModerateSubcommand = {"moderate",
                                           {{"-h,--help", nullptr}, {"--database", "URL"}}};

bool ApplyModerateOptions(const GivenCommand &command, ModerateOptions &moderation,
                          std::string &error) {
    moderation.words = command.words;
    for (const GivenOption &option : command.options) {
        // Anything but --help is taken for the database's URL, so another option added to
        // ModerateSubcommand needs its own branch here.
        if (option.name == "--help") {
            moderation.help = true;
        } else if (!ReadDatabaseUrl(option.value, moderation.database, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseBoardCommandLine(int argc, const char *const *argv, BoardCommandLine &line,
                           std::string &error) {
    std::vector<OptionName> names;
    for (const BoardOption &option : BoardOptionTable) {
        names.push_back(option.name);
    }
    GivenCommand command;
    const bool read = ReadCommand(argc, argv, names, {ModerateSubcommand}, command, error);
    // Set before a failed read returns, so that the caller can tell which of the two commands the
    // error concerns.
    line.moderate = command.subcommand >= 0;
    if (!read) {
        return false;
    }
    if (line.moderate) {
        return ApplyModerateOptions(command, line.moderation, error);
    }
    for (const GivenOption &option : command.options) {
        // The index from ReadCommand picks the row, and options are applied in the order given.
        // The first bad value ends the loop with earlier ones already stored, and --help does not
        // stop it: a bad value after it is still an error.
        if (!BoardOptionTable[option.option].apply(line.options, option.value, error)) {
            // Only a function that gave no reason gets the general message, so the error must come
            // in empty; ReadDatabaseUrl's own text is kept.
            if (error.empty()) {
                error = "bad value '" + option.value + "' for " + option.name;
            }
            return false;
        }
    }
    return true;
}

std::string DefaultDatabaseUrl() {
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    const char *home = std::getenv("HOME");
    std::string folder;
    // Only an absolute path counts; unset, empty or relative, the variable is passed over for the
    // home folder, as the XDG rules ask.
    if (dataHome != nullptr && dataHome[0] == '/') {
        folder = dataHome;
    } else {
        // With HOME=/srv/zeku the result is sqlite:/srv/zeku/.local/share/zeku-board/board.sqlite;
        // without HOME the path starts from the working directory, so it depends on where the
        // board was started.
        folder = std::string(home != nullptr ? home : ".") + "/.local/share";
    }
    return "sqlite:" + folder + "/zeku-board/board.sqlite";
}
