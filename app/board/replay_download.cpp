/*
 * Fetches a replay in one blocking request and parses it, putting the address into either kind of
 * error.
 */
#include "replay_download.h"

#include "board_answer.h"
#include "board_transport.h"

namespace {

// 64 KiB, and room for a board that keeps a little more.
constexpr size_t LongestReplay = 80 * 1024;

} // namespace

bool DownloadReplay(const std::string &url, Replay &replay, std::string &error) {
    // May be called again: LoadCurl loads the library just once.
    StartTransport();
    const BoardAnswer answer = GetFromBoard(url, LongestReplay);
    if (answer.status != 200) {
        // Without an answer the transport's failure is told; otherwise the board's own reason, or
        // the bare status, as in "the board answers 404", when there is none.
        const std::string reason = RefusalReason(answer.body);
        error = "cannot fetch the replay " + url + ": " +
                (answer.status == 0 ? answer.failure
                 : reason.empty()   ? "the board answers " + std::to_string(answer.status)
                                    : reason);
        return false;
    }
    if (!ParseReplay(answer.body, replay, error)) {
        error = url + ": " + error;
        return false;
    }
    return true;
}
