/*
 * Keeps one line of text under a mutex; each report replaces the last, and readers get a copy.
 */
#include "board_status.h"

#include <mutex>

namespace {

std::mutex mutex;
std::string status;

} // namespace

void TellBoardStatus(const std::string &line) {
    const std::lock_guard<std::mutex> lock(mutex);
    status = line;
}

std::string BoardStatus() {
    const std::lock_guard<std::mutex> lock(mutex);
    return status;
}
