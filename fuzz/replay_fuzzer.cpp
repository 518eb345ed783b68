// The replay reader on arbitrary text. Whatever the text holds, the reader
// either refuses it with a one-line reason or accepts a replay of one frame
// at least, whose header values are within their bounds and whose frames,
// pads and hashes agree with each other; an accepted replay written out again
// reads back the same, and no text makes it hold more pads than its hashes
// allow. The pad script reader of zeku-sim shares its notation.
#include "fuzz_check.h"
#include "replay_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    Replay replay;
    std::string error;
    const bool accepted = ParseReplay(text, replay, error);
    // Each interval of pads costs a hash's worth of the text: whatever the
    // header claims, the pads held stay in proportion to what was read.
    Require(replay.pads.size() <= (replay.hashes.size() + 1) * HashInterval &&
                replay.hashes.size() <= size / 9,
            "no more pads held than the hashes read allow");
    if (!accepted) {
        Require(!error.empty() && error.find('\n') == std::string::npos,
                "a refusal gives one line of reason");
        return 0;
    }
    Require(!replay.pads.empty() && replay.pads.size() <= MaxReplayFrames,
            "one frame at least, and no more than a replay may hold");
    Require(replay.date.size() <= 40 && replay.gameVersion.size() <= 32,
            "a date and a version within their bounds");
    Require(replay.hashes.size() == replay.pads.size() / HashInterval,
            "one hash for every full interval of frames");
    Replay again;
    Require(ParseReplay(FormatReplay(replay), again, error), "what was read is written readably");
    Require(again.pads == replay.pads && again.hashes == replay.hashes &&
                again.seed == replay.seed && again.score == replay.score &&
                again.outcome == replay.outcome && again.date == replay.date &&
                again.gameVersion == replay.gameVersion && again.bestScore == replay.bestScore,
            "written again, it reads back the same");
    return 0;
}
