/*
 * Joins version, seed and pads with newlines, so neighbouring digits cannot run together, then
 * hashes.
 */
#include "run_identity.h"

#include "pad_notation.h"
#include "player_key.h"

std::string RunIdentity(const Replay &replay) {
    std::string decided = replay.gameVersion + '\n' + std::to_string(replay.seed) + '\n';
    AppendPadWords(decided, replay.pads.data(), replay.pads.size());
    return Sha256Hex(decided);
}
