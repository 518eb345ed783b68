// What the board's JSON answers say, read without trusting them: a damaged,
// huge or hostile answer gives an empty reason or no seed, never a crash.
#pragma once

#include <cstdint>
#include <string>

// One answer of the board, as a transport brought it (libcurl on the
// desktop, the browser's fetch in the page).
struct BoardAnswer {
    // The HTTP status; 0 when no answer came (then `failure` says why).
    long status = 0;
    std::string body;
    std::string failure;
    // The seconds the board asks the client to wait (Retry-After), or 0.
    long retryAfter = 0;
};

// The board's reason for a refusal: its "error", with " (frame N)" when it
// names a frame; empty when the answer gives none.
std::string RefusalReason(const std::string &body);

// The seed of a POST /api/v1/seeds answer: {"seed": N, ...} with N an
// unsigned 32-bit number. False for anything else.
bool ReadIssuedSeed(const std::string &body, uint32_t &seed);

// A POST /api/v1/daily answer: {"day": "YYYY-MM-DD", "seed": N, ...}.
bool ReadDailyStart(const std::string &body, uint32_t &seed, std::string &day);

// A POST /api/v1/runs answer for a daily run: {"id": N, "daily": ...}. False
// for a run that is not the day's.
bool ReadDailyRunId(const std::string &body, int64_t &id);

// A POST /api/v1/me/links answer: {"code": "WDJB-MJHT", "minutes": N, ...},
// the code of 4 and 4 capital letters, N from 1 to 60.
bool ReadLinkCode(const std::string &body, std::string &code, int64_t &minutes);

// A POST /api/v1/links answer: {"name": "...", "key": ..., ...} with a name
// a player may hold.
bool ReadLinkedName(const std::string &body, std::string &name);

// A POST /api/v1/me/recovery answer: {"recovery": "XGFHP-JFPNT-...", ...},
// five groups of five capital letters.
bool ReadRecoveryCode(const std::string &body, std::string &code);

// A GET /api/v1/runs/N answer once the board has played the run: its score,
// its place on the board and on its day (0 if none) or, refused, the reason.
// False while it waits.
struct RunVerdict {
    int64_t score = 0, rank = 0, dailyRank = 0;
    std::string refusal;
};
bool ReadRunVerdict(const std::string &body, RunVerdict &verdict);

// A POST /api/v1/runs answer (201 or 202): the board's id for the run.
bool ReadRunId(const std::string &body, int64_t &id);
