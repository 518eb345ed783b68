// zeku-board: the world score board. Players claim names, send the replays of
// their runs, and the board plays each one with the game's own code before it
// shows a score.
#include "board_metrics.h"
#include "board_options.h"
#include "board_server.h"
#include "connection_limits.h"
#include "http_server.h"
#include "log_checkpointer.h"
#include "moderate_command.h"
#include "open_database.h"
#include "picture_folders.h"
#include "schema.h"
#include "static_files.h"
#include "sweeper.h"
#include "verifier_pool.h"
#include "verifier_worker.h"
#include "version.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailure = 1;

// The board's page: board/page/ of the working directory (a source tree),
// else share/zeku-board/page installed beside the program.
std::string PageFolder() {
    if (IsFolder("board/page")) {
        return "board/page";
    }
    const std::string installed = ProgramFolder() + "/../share/zeku-board/page";
    // Empty when neither folder exists.
    return IsFolder(installed) ? installed : "";
}

// The default database's folder, made as XDG asks (0700); a given path's
// folder is the operator's to make.
void MakeDefaultDatabaseFolder(const std::string &url) {
    // Takes the scheme, then the file name, off the URL: "sqlite:/a/b/c.db" leaves "/a/b", whose
    // parent is "/a".
    std::string path = url.substr(url.find(':') + 1);
    path = path.substr(0, path.rfind('/'));
    const std::string parent = path.substr(0, path.rfind('/'));
    // The parent goes first because mkdir makes one level only. Results are ignored, as the
    // folders usually exist already.
    mkdir(parent.c_str(), 0700);
    mkdir(path.c_str(), 0700);
}

bool Migrate(const std::string &url) {
    try {
        // The connection serves the migration alone and closes at the end of this statement. A
        // failure to open and a failure to migrate are both caught below.
        MigrateSchema(*OpenDatabase(url));
        return true;
    } catch (const DatabaseError &error) {
        std::fprintf(stderr, "zeku-board: %s\n", error.what());
        return false;
    }
}

int VerifierCount(const BoardOptions &options) {
    if (options.workers > 0) {
        return options.workers;
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is unknown; one verifier is the least.
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// On SQLite a request thread waiting for the write lock holds nothing (the
// one writing for its group holds it), and more of them keep the intake
// ahead of the verifiers. On PostgreSQL each is a backend of the server, and
// more did no better. The measurements are in docs/performance.md.
int RequestThreadCount(const BoardOptions &options, const std::string &databaseUrl) {
    if (options.requestThreads > 0) {
        return options.requestThreads;
    }
    return IsSqliteUrl(databaseUrl) ? 16 : 8;
}

// As many descriptors as the system lets this process have, and the cap on
// connections within them (with room for the database and the verifiers).
int ConnectionCap(int wanted) {
    constexpr int Reserved = 64;
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) {
        return wanted;
    }
    // A process may raise its soft limit up to the hard one without privileges.
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    // Read again because the raise may have failed; the cap must rest on the limit really in
    // force.
    getrlimit(RLIMIT_NOFILE, &files);
    const auto room = static_cast<long long>(files.rlim_cur) - Reserved;
    // A wanted count of 0 means as many as fit. With 1024 descriptors the room is 960, so 0 or
    // 2000 gives 960 while 500 stays 500. The result is at least 1, and the upper bound keeps the
    // cast within an int.
    if (wanted == 0 || wanted > room) {
        return static_cast<int>(std::max(1LL, std::min<long long>(room, 1 << 30)));
    }
    return wanted;
}

int Serve(const BoardOptions &options, const std::string &databaseUrl) {
    if (!Migrate(databaseUrl)) {
        return ExitFailure;
    }
    // Made before the verifiers, so that it outlives their connections.
    std::optional<LogCheckpointer> checkpointer;
    if (IsSqliteUrl(databaseUrl)) {
        checkpointer.emplace(SqlitePath(databaseUrl));
    }
    BoardMetrics metrics;
    VerifierPool verifiers(VerifierCount(options),
                           {"--lease", std::to_string(options.leaseSeconds)}, databaseUrl,
                           [&metrics](const std::string &kind, double seconds) {
                               metrics.CountVerdict(kind, seconds);
                           });
    if (!verifiers.Start()) {
        return ExitFailure;
    }
    const Sweeper sweeper(databaseUrl, options.keepRefusedDays);
    RateLimit addressLimit(options.addressRate, options.addressRate * 3);
    RateLimit playerLimit(options.playerRate, options.playerRate * 10);
    BoardContext context{databaseUrl,
                         addressLimit,
                         playerLimit,
                         options.pendingCap,
                         [&verifiers, &metrics] {
                             metrics.CountRunReceived();
                             verifiers.Wake();
                         },
                         [&verifiers] { return verifiers.Running(); },
                         options.namesPerAddress,
                         options.playerStorage,
                         {}};
    context.dailyAttemptsPerAddress = options.dailyAttemptsPerAddress;
    context.addressBytesADay = options.addressBytesPerDay;
    ConnectionLimits limits(ConnectionCap(options.maxConnections), options.connectionsPerAddress);
    const BoardServerParts parts{context, metrics, [&limits, &verifiers] {
                                     MetricsNow now;
                                     now.openConnections = limits.OpenCount();
                                     now.verifiersRunning = verifiers.Running();
                                     now.verifierRestarts = verifiers.Restarts();
                                     return now;
                                 }};
    HttpRouter router;
    HttpServerSettings settings;
    settings.largestBody = LargestBody;
    settings.workers = RequestThreadCount(options, databaseUrl);
    settings.trustedProxies = options.trustedProxies;
    HttpServer server(settings, BoardHandlers(router, parts, options, PageFolder()), limits);
    std::string error;
    if (!server.Listen(options.host, options.port, error)) {
        std::fprintf(stderr, "zeku-board: cannot listen on %s:%d: %s\n", options.host.c_str(),
                     options.port, error.c_str());
        return ExitFailure;
    }
    std::fprintf(stderr, "zeku-board: listening on http://%s:%d/\n", options.host.c_str(),
                 options.port);
    server.Start();
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "zeku-board: stopping: finishing the requests and runs in hand\n");
    server.Stop();
    verifiers.Stop();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Blocked in every thread; the main thread waits for them. The verifiers
    // unblock them for themselves.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    BoardCommandLine line;
    std::string error;
    const bool read = ParseBoardCommandLine(argc, argv, line, error);
    if (!read && line.moderate) {
        return RefuseModerateLine(error);
    }
    if (!read) {
        std::fprintf(stderr, "zeku-board: %s\n%s", error.c_str(), BoardUsage);
        return ExitUsage;
    }
    if (line.moderate) {
        return RunModerateCommand(line.moderation);
    }
    const BoardOptions &options = line.options;
    if (options.help) {
        std::fputs(BoardUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zeku-board %s\n", ZekuVersion);
        return 0;
    }
    if (options.verifierWakeFd >= 0) {
        return RunVerifierWorker(options);
    }
    std::string databaseUrl = options.database;
    if (databaseUrl.empty()) {
        databaseUrl = DefaultDatabaseUrl();
        MakeDefaultDatabaseFolder(databaseUrl);
    }
    return Serve(options, databaseUrl);
}
