#include "board_sender.h"

#include "board_status.h"
#include "board_transport.h"
#include "kit_setup.h"
#include "sender_calls.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How long the quitting game gives the worker to notice before leaving it.
constexpr std::chrono::milliseconds StopGrace{200};

// What the game's thread and the worker share, under `mutex`. The worker
// holds it to take an errand and to hear its answer (the outbox listed, a
// run read or moved, the key written), never over the network.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false;
    // Every call from the game bumps it: the worker wakes to look.
    uint64_t calls = 0;
    SenderCore core;
    std::atomic<bool> abandon{false};
};

std::shared_ptr<Shared> running;

// The desktop's words: a line on standard error, and the options' note.
void TellOnDesktop(const SenderCore &core, const SenderNews &news) {
    const char *url = core.url.c_str();
    const char *detail = news.detail.c_str();
    switch (news.kind) {
    case SenderNews::Kind::Unreachable:
        kit::ReportFailure("the board at %s cannot take runs now (%s): they stay in the outbox "
                           "and are tried again later",
                           url, detail);
        TellBoardStatus("The board cannot take runs now: they wait in the outbox.");
        break;
    case SenderNews::Kind::AnswersAgain:
        TellBoardStatus("");
        break;
    case SenderNews::Kind::RunTaken: // the title's last run line says it
        break;
    case SenderNews::Kind::NameHeld:
        kit::ReportFailure("the name \"%s\" is held by another key on the board at %s: nothing "
                           "is sent, the runs stay in the outbox; if the name is yours, bring it "
                           "to this device with a link code from a device that holds it (\"Use "
                           "a code\" in the options), or with its recovery code (POST "
                           "/api/v1/recover: docs/board.md)",
                           core.name.c_str(), url);
        TellBoardStatus("Name held elsewhere: Use a code brings it from there.");
        break;
    case SenderNews::Kind::NameRefused:
        kit::ReportFailure("the board at %s refuses the name \"%s\": %s; nothing is sent", url,
                           core.name.c_str(), detail);
        TellBoardStatus("The board refuses the name: " + news.detail);
        break;
    case SenderNews::Kind::RunRefused:
        TellBoardStatus("The board refuses a run: " + news.detail);
        break;
    case SenderNews::Kind::RunSetAside:
        kit::ReportFailure("%s; it is kept in outbox/refused/", detail);
        break;
    case SenderNews::Kind::SetAsideFailed:
        kit::ReportFailure("%s", detail);
        break;
    case SenderNews::Kind::KeyUnkept:
        kit::ReportFailure("the key that brings %s here cannot be kept", detail);
        break;
    case SenderNews::Kind::KeyUnreadable:
        kit::ReportFailure("nothing is sent to the board: %s", detail);
        break;
    }
}

BoardAnswer Carry(const Shared &shared, const std::string &api, const Errand &errand) {
    const std::string url = api + errand.route;
    return errand.get ? GetFromBoard(url, errand.longestAnswer)
                      : PostToBoard(url, errand.body, errand.contentType, errand.key,
                                    shared.abandon, errand.longestAnswer);
}

// Errand, the board's answer, what it leaves to wait for; the game's calls
// wake the worker from any wait.
void Work(std::shared_ptr<Shared> held) {
    Shared &shared = *held;
    std::unique_lock<std::mutex> lock(shared.mutex);
    const std::string api = shared.core.url + "/api/v1";
    while (!shared.stop) {
        const uint64_t seen = shared.calls;
        Errand errand;
        Clock::time_point until = Clock::time_point::max();
        if (TakeErrand(shared.core, errand)) {
            lock.unlock();
            const BoardAnswer answer = Carry(shared, api, errand);
            lock.lock();
            until = Clock::now() + HeardAnswer(shared.core, errand, answer);
        }
        shared.wake.wait_until(lock, until, [&] { return shared.stop || shared.calls != seen; });
    }
    shared.ended = true;
    shared.wake.notify_all();
}

} // namespace

void StartBoardSender(const std::string &url, const std::string &name,
                      const std::string &dataFolder) {
    StartTransport();
    running = std::make_shared<Shared>();
    // Never joined: the quitting game does not wait for it (it says when it
    // has ended), and a process that ends any other way leaves it be.
    std::thread([held = running, url, name, dataFolder] {
        {
            const std::lock_guard<std::mutex> lock(held->mutex);
            StartSenderCore(held->core, url, name, dataFolder, TellOnDesktop);
        }
        Work(held);
    }).detach();
}

bool StopBoardSender() {
    if (!running) {
        return true;
    }
    running->abandon = true;
    ChangeSender([](SenderCore &) { running->stop = true; });
    std::unique_lock<std::mutex> lock(running->mutex);
    return running->wake.wait_for(lock, StopGrace, [] { return running->ended; });
}

bool ChangeSender(const std::function<void(SenderCore &)> &change) {
    if (!running) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(running->mutex);
    change(running->core);
    ++running->calls;
    running->wake.notify_all();
    return true;
}

// The game's thread looks each frame: while the worker holds the core (an
// fsync of the outbox may take a while) it looks again at the next.
bool LookAtSender(const std::function<bool(SenderCore &)> &look) {
    if (!running) {
        return false;
    }
    const std::unique_lock<std::mutex> lock(running->mutex, std::try_to_lock);
    return lock.owns_lock() && look(running->core);
}
