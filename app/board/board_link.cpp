#include "board_link.h"

#include "actors.h"
#include "board_address.h"
#include "board_sender.h"
#include "daily_title.h"
#include "kit_setup.h"
#include "outbox.h"
#include "player_name.h"

#include <climits>
#include <unistd.h>

namespace {

const char *const OutboxFolder = "outbox";

BoardSettings chosenBoard;
std::string dataFolder;
bool senderStarted = false;

} // namespace

bool ChooseBoard(BoardSettings &board, const std::string &optionUrl, const std::string &optionName,
                 std::string &error) {
    if (!optionUrl.empty()) {
        board.send = true;
        board.url = optionUrl;
    }
    if (!optionName.empty()) {
        board.name = optionName;
    }
    if (!board.send) {
        return true;
    }
    if (board.url.empty() || board.name.empty()) {
        error = "the board is switched on without " +
                std::string(board.url.empty() ? "its address (url)" : "a name") +
                ": nothing is sent";
        board.send = false;
        return false;
    }
    if (!MayCarryKey(board.url)) {
        error = KeyRefusal(board.url);
        board.send = false;
        return false;
    }
    return true;
}

bool StartBoard(const BoardSettings &board) {
    char folder[PATH_MAX];
    if (!board.send || getcwd(folder, sizeof folder) == nullptr) {
        return false;
    }
    chosenBoard = board;
    dataFolder = folder;
    return true;
}

void HandBoardSeedOver() {
    // Once the window shows: a second copy of the game, which the kit turns
    // away at its start, never touches the outbox.
    if (!senderStarted) {
        StartBoardSender(chosenBoard.url, chosenBoard.name, dataFolder);
        senderStarted = true;
    }
    if (SceneNumber != SceneTitle) {
        WantBoardSeed(false);
    } else {
        uint32_t seed = 0;
        if (!kit::IsNextGameSeedSupplied() && TakeBoardSeed(seed)) {
            kit::SupplyNextGameSeed(seed);
        }
        WantBoardSeed(!kit::IsNextGameSeedSupplied());
    }
    // After the board's seed: the day's, once answered, takes its place.
    DailyRunFrame();
}

void PutGameInOutbox(const Replay &replay, std::time_t when) {
    DailyGameSaved(replay);
    if (replay.score <= 0) {
        return;
    }
    std::string error;
    if (!PutInOutbox(OutboxFolder, replay, when, error)) {
        kit::ReportFailure("this game is not sent to the board: %s", error.c_str());
        return;
    }
    WakeBoardSender();
}
