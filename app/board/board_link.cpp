/*
 * Connects the game's frames and saved games to the sender. StartBoard only notes the settings and
 * the folder; StartSenderOnce uses them later, so StartBoard must come first.
 */
#include "board_link.h"

#include "actors.h"
#include "board_sender.h"
#include "daily_title.h"
#include "kit_setup.h"
#include "player_name.h"
#include "sender_calls.h"

#include <climits>
#include <unistd.h>

namespace {

BoardSettings chosenBoard;
std::string dataFolder;
bool senderStarted = false;

} // namespace

bool StartBoard(const BoardSettings &board) {
    char folder[PATH_MAX];
    if (!board.send || getcwd(folder, sizeof folder) == nullptr) {
        return false;
    }
    chosenBoard = board;
    dataFolder = folder;
    return true;
}

void StartSenderOnce() {
    // Once the window shows: a second copy of the game, which the kit turns
    // away at its start, never touches the outbox.
    if (!senderStarted) {
        StartBoardSender(chosenBoard.url, chosenBoard.name, dataFolder);
        OfferBoardCodes({AskBoardCode, TakeBoardCode});
        senderStarted = true;
    }
}

void HandBoardSeedToNextGame() {
    if (SceneNumber != SceneTitle) {
        WantBoardSeed(false);
    } else {
        uint32_t seed = 0;
        // The order matters: no seed is taken from the sender while the next game already has one.
        if (!kit::IsNextGameSeedSupplied() && TakeBoardSeed(seed)) {
            kit::SupplyNextGameSeed(seed);
        }
        WantBoardSeed(!kit::IsNextGameSeedSupplied());
    }
}

void PutGameInOutbox(const Replay &replay, std::time_t when) {
    // Comes before the run enters the outbox, so that a daily run is watched before it can be
    // sent; it also hears of games that scored 0.
    DailyGameSaved(replay);
    if (replay.score > 0) {
        PutRunInOutbox(replay, when);
    }
}
