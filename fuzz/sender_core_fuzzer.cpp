// The sender's decisions on any run of the board's answers: each input is a
// sequence of answers (a status, a Retry-After, a body) to the errands the
// core asks for a run waiting in the outbox, today's run and a code. Whatever
// the board says, the core asks again or waits at most an hour, never loops
// without asking, and the run is in the outbox, in refused/ or sent, never
// lost some other way.
#include "fuzz_check.h"
#include "outbox.h"
#include "sender_core.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The most errands one input is followed through.
constexpr int LongestTalk = 64;

// A data folder of the fuzzer's own, in memory where the system offers it.
const std::string &DataFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
            "zeku-sender-fuzz-XXXXXX";
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        return pattern;
    }();
    return folder;
}

// What is left of the input, read from the front.
struct Input {
    const uint8_t *data;
    size_t size;

    uint32_t Byte() {
        if (size == 0) {
            return 0;
        }
        --size;
        return *data++;
    }
    std::string Bytes(size_t count) {
        count = std::min(count, size);
        std::string taken(reinterpret_cast<const char *>(data), count);
        data += count;
        size -= count;
        return taken;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &folder = DataFolder();
    fs::remove_all(folder + "/outbox");
    Replay replay;
    replay.gameVersion = "1.0.0";
    replay.seed = 7;
    replay.score = 40;
    replay.date = "2026-12-14T10:30:15+0000";
    replay.pads.assign(61, 0);
    replay.hashes = {1};
    std::string error;
    Require(PutInOutbox(folder + "/outbox", replay, 1797249600, error),
            "a run can be put in the outbox");
    const std::string run = WaitingRuns(folder + "/outbox").front();

    SenderCore core;
    StartSenderCore(core, "http://127.0.0.1:1", "Ace", folder, nullptr);
    SenderWatchLastRun(core, replay.seed, replay.score);
    SenderWatchDaily(core, replay.seed);
    SenderAskDaily(core, "0123456789abcdef0123456789abcdef");
    SenderAskCode(core, BoardCode::Link, "");

    Input input{data, size};
    Errand errand;
    for (int i = 0; i < LongestTalk && input.size > 0 && TakeErrand(core, errand); ++i) {
        BoardAnswer answer;
        answer.status = static_cast<long>((input.Byte() << 8 | input.Byte()) % 600);
        answer.retryAfter = static_cast<long>(input.Byte()) * 60;
        answer.body = input.Bytes(input.Byte());
        const std::chrono::seconds pause = HeardAnswer(core, errand, answer);
        Require(pause >= std::chrono::seconds(0) && pause <= std::chrono::hours(1),
                "the sender waits at most an hour");
    }
    const bool waiting = fs::exists(folder + "/outbox/" + run);
    const bool refused = fs::exists(folder + "/outbox/refused/" + run);
    const bool sent = core.lastRun.stage == LastRun::Stage::Sent ||
                      core.lastRun.stage == LastRun::Stage::Verified ||
                      (core.lastRun.stage == LastRun::Stage::Refused && !refused);
    Require(int(waiting) + int(refused) + int(!waiting && !refused && sent) == 1,
            "the run waits, is set aside or was taken by the board");
    return 0;
}
