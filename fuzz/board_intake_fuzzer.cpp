// The board's intake on arbitrary bytes: a name claim's JSON body, a daily
// attempt's, a link's or a recovery's, a typed code, an Authorization header,
// a submitted replay and a page's cursor.
// Whatever comes, each refuses with a reason or accepts only what the board
// may store or use: a valid name, a key of 64 lower-case hex digits, a whole
// replay of today's rules, a cursor of numbers that reads back as itself.
#include "board_cursor.h"
#include "device_codes.h"
#include "device_intake.h"
#include "fuzz_check.h"
#include "intake.h"
#include "player_key.h"
#include "player_name.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::string error;

    NameClaimRequest claim;
    if (ParseNameClaim(bytes, claim, error)) {
        Require(IsPlayerName(claim.name), "an accepted claim holds a valid name");
        Require(claim.key.empty() || IsPlayerKey(claim.key), "an accepted key is 64 hex digits");
    } else {
        Require(!error.empty(), "a refused claim says why");
    }

    std::string attempt;
    if (ParseDailyAttempt(bytes, attempt, error)) {
        Require(attempt.size() == 32 &&
                    attempt.find_first_not_of("0123456789abcdef") == std::string::npos,
                "an accepted attempt is 32 lower-case hex digits");
    }

    for (const bool recovery : {false, true}) {
        DeviceRequest device;
        error.clear();
        if (recovery ? ParseRecoverRequest(bytes, device, error)
                     : ParseLinkRequest(bytes, device, error)) {
            const size_t letters = recovery ? RecoveryCodeLetters : LinkCodeLetters;
            Require(CodeLetters(device.code, letters) == device.code,
                    "an accepted code is the code's letters alone");
            Require(device.key.empty() || IsPlayerKey(device.key), "an accepted key is 64 hex");
            Require(!device.label.empty() && device.label.size() <= 40, "a label of 1 to 40");
            Require(!recovery || IsPlayerName(device.name), "a recovery names a valid name");
        } else {
            Require(!error.empty(), "a refused link or recovery says why");
        }
    }
    const std::string letters = CodeLetters(bytes, LinkCodeLetters);
    Require(letters.empty() || letters.size() == LinkCodeLetters, "a code is whole or nothing");

    std::string key;
    if (BearerKey(bytes, key)) {
        Require(IsPlayerKey(key) && bytes == "Bearer " + key, "only 'Bearer <key>' is a key");
    }

    error.clear();
    Replay replay;
    if (AcceptReplay(bytes, replay, error)) {
        Require(replay.pads.size() <= MaxReplayFrames, "no more frames than a replay may hold");
        Require(replay.hashes.size() == replay.pads.size() / HashInterval,
                "one hash for every full interval of frames");
    } else {
        Require(!error.empty() && error.find('\n') == std::string::npos,
                "a refused replay gives one line of reason");
    }

    BoardCursor cursor;
    if (ParseBoardCursor(bytes, cursor)) {
        BoardCursor again;
        Require(cursor.score >= 0 && cursor.runId >= 0 && cursor.rank >= 0,
                "a cursor's numbers are not negative");
        Require(ParseBoardCursor(BoardCursorText(cursor), again) && again.score == cursor.score &&
                    again.runId == cursor.runId && again.rank == cursor.rank,
                "a cursor reads back as itself");
    }
    return 0;
}
