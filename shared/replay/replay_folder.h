// The folder of recorded games: every game is saved there, the newest
// KeptReplays and every one that set a best score are kept.
#pragma once

#include "replay_file.h"

#include <ctime>
#include <string>

constexpr size_t KeptReplays = 100;

// "2026-12-14_10-30-15_score-128" and, for a best score, "_best", then
// ".replay"; a second game saved in the same second gets "-2" after the score.
std::string ReplayFileStem(std::time_t when, int32_t score);

// A name the folder gives a replay: date_time_score-S[-N][_best].replay, as
// 2026-12-14_10-15-00_score-42_best.replay.
bool IsSavedReplayName(const std::string &name);

// Writes `contents` into `folder` (made if missing) as STEM[-N]END, the first
// N from 2 on that is free when STEM END is taken, crash-safe: the whole file
// is written and synced under a temporary name and then linked to its name,
// so the file is either whole or absent. False with a reason on failure.
bool SaveNewFile(const std::string &folder, const std::string &stem, const std::string &end,
                 const std::string &contents, std::string &error);

// Writes the replay into `folder` (made if missing) under a name of its own
// with SaveNewFile. Then
// removes what KeptReplays leaves over. False with a reason on failure.
bool SaveReplay(const std::string &folder, const Replay &replay, std::time_t when,
                std::string &error);

// Removes the replays beyond the newest `keep` that set no best score, and
// the temporary files of saves that were interrupted. Files that are not
// named like saved replays are left alone.
void PruneReplays(const std::string &folder, size_t keep);
