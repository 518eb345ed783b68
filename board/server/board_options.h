// zeku-board's command line.
#pragma once

#include "client_address.h"

#include <cstdint>
#include <string>
#include <vector>

extern const char *const BoardUsage;

struct BoardOptions {
    std::string host = "127.0.0.1";
    int port = 8650;
    // Empty: sqlite: in the user's data folder (DefaultDatabaseUrl).
    std::string database;
    // Verifier processes; 0: one a core.
    int workers = 0;
    // Threads answering requests, each with its own database connection;
    // 0: RequestThreadCount's default for the database.
    int requestThreads = 0;
    // The browser build served under /play/; empty: /play/ answers 404.
    std::string site;
    // Requests a second, on average, from one address (every route) and from
    // one player (runs and seeds); 0: no limit.
    double addressRate = 20;
    double playerRate = 1;
    // Runs of one player waiting for verification at most.
    int pendingCap = 10;
    // Names claimed from one address (IPv6: one /64) in 24 hours; 0: no limit.
    int namesPerAddress = 10;
    // Names that start one day's run from one address; 0: no limit. A
    // household shares an address.
    int dailyAttemptsPerAddress = 3;
    // Replay bytes one player keeps on the board, and one address sends a
    // UTC day across all its names; 0: no limit.
    int64_t playerStorage = int64_t{32} << 20;
    int64_t addressBytesPerDay = int64_t{64} << 20;
    // Days a refused run keeps its replay.
    int keepRefusedDays = 7;
    // How long a verifier may hold a run before another may take it.
    int leaseSeconds = 30;
    // Connections open at once, in all and from one address (an IPv6 /64);
    // 0: no cap.
    int maxConnections = 10000;
    int connectionsPerAddress = 64;
    // Proxies whose connections speak for the client in X-Forwarded-For.
    TrustedProxies trustedProxies;
    // /metrics to any address, not only to this machine's.
    bool metricsFromAnywhere = false;
    bool help = false;
    bool version = false;
    // Internal: run as a verifier process woken through this descriptor,
    // telling its verdicts to the board through the other.
    int verifierWakeFd = -1;
    int verifierReportFd = -1;
};

// zeku-board moderate's command line.
struct ModerateOptions {
    // Empty: the board's default (DefaultDatabaseUrl).
    std::string database;
    bool help = false;
    // The action and its arguments, unchecked.
    std::vector<std::string> words;
};

struct BoardCommandLine {
    // "zeku-board moderate ...": the moderation, not the server.
    bool moderate = false;
    BoardOptions options;
    ModerateOptions moderation;
};

// False with a one-line reason for an unknown option or a bad value; whether
// the line was for moderate is known then too, for the usage to show.
bool ParseBoardCommandLine(int argc, const char *const *argv, BoardCommandLine &line,
                           std::string &error);

// sqlite:$XDG_DATA_HOME/zeku-board/board.sqlite, or under ~/.local/share.
std::string DefaultDatabaseUrl();
