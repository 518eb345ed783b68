// What the game reads from a score board and from its own key file, on
// arbitrary bytes: the board's answers (a refusal's reason, an issued seed,
// a link code) and board-key. Whatever they hold, a reason is one line of printable ASCII of
// bounded length, a seed is taken only from a whole unsigned 32-bit number,
// and a key is taken only when it is 64 lower-case hex digits, the file
// left as it was.
#include "board_answer.h"
#include "board_key.h"
#include "fuzz_check.h"
#include "memory_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);

    const std::string reason = RefusalReason(bytes);
    Require(reason.size() <= 200 + 30, "a refusal's reason is of bounded length");
    for (const char c : reason) {
        Require(c >= ' ' && c < '\x7f', "a refusal's reason is one line of printable ASCII");
    }
    uint32_t seed = 0;
    if (ReadIssuedSeed(bytes, seed)) {
        Require(bytes.find(std::to_string(seed)) != std::string::npos,
                "an issued seed is a number the answer holds");
    }
    std::string day;
    if (ReadDailyStart(bytes, seed, day)) {
        Require(day.size() == 10 && day[4] == '-' && day[7] == '-', "a day is YYYY-MM-DD");
    }
    int64_t id = 0;
    if (ReadDailyRunId(bytes, id) || ReadRunId(bytes, id)) {
        Require(id >= 0, "a run id is a number the answer holds");
    }
    RunVerdict verdict;
    if (ReadRunVerdict(bytes, verdict)) {
        Require(verdict.score >= 0 && verdict.rank >= 0 && verdict.dailyRank >= 0 &&
                    verdict.refusal.find('\n') == std::string::npos,
                "a verdict is a score, places or one line of reason");
    }
    std::string code;
    int64_t minutes = 0;
    if (ReadLinkCode(bytes, code, minutes)) {
        Require(code.size() == 9 && code[4] == '-' && minutes >= 1 && minutes <= 60,
                "a link code is two groups of four, for an hour at most");
    }

    static MemoryFile keyFile("board-key");
    keyFile.Write(data, size);
    std::string key, error;
    if (LoadOrMakeBoardKey(keyFile.Path(), key, error)) {
        Require(IsBoardKey(key), "a key read is 64 lower-case hex digits");
        Require(bytes == key || bytes == key + "\n", "a key read is the whole file");
    } else {
        Require(!error.empty(), "a key file refused says why");
    }
    return 0;
}
