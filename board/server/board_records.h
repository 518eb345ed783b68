// The rows the board's stores hand out: a player and a run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct Player {
    int64_t id = 0;
    std::string name;
    std::string keyHash;
    // The operator's reason, when the name is restricted (moderation.h).
    std::optional<std::string> restriction;
    // The device whose key asks (PlayerByKeyHash), and whether its last use
    // was long enough ago to be written again.
    int64_t deviceId = 0;
    bool deviceUseStale = false;
};

// A run as GET /api/v1/runs/N shows it; the numbers only once verification
// has played it.
struct StoredRun {
    int64_t id = 0;
    std::string name;
    uint32_t seed = 0;
    bool live = false;
    std::string status;
    std::optional<int64_t> score, frames, errorFrame;
    std::optional<std::string> outcome, error;
    int64_t submittedAt = 0;
    // The day whose daily run this is ("2026-12-15").
    std::optional<std::string> daily;
    // The operator's reasons for the run hidden, or its name restricted:
    // either keeps it off every table.
    std::optional<std::string> hidden, restricted;
};
