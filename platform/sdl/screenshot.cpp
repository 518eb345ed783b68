// F12 saves the back buffer as a PNG in screenshots/. The frame is copied at
// once; a thread of its own compresses and writes it, so the game's frames
// never wait on the disk.
#include "core/kit_core.h"
#include "kit.h"
#include "sdl/sdl_backend.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *Folder = "screenshots";
// Presses beyond this while the disk is behind are dropped, not queued
// without bound.
constexpr size_t MaxWaiting = 4;
// zeku-2026-12-14-103512.png, then -2, -3, ... for more within that second.
constexpr int32_t MaxSameSecond = 1000;

struct Screenshot {
    std::string stem; // the name without ".png", from the moment of the press
    std::vector<uint32_t> pixels;
};

std::mutex mutex;
std::condition_variable waiting;
std::deque<Screenshot> queue;
bool finishing = false;
std::thread writer;

std::string StemForNow() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stem[64];
    strftime(stem, sizeof stem, "zeku-%Y-%m-%d-%H%M%S", &local);
    return std::string(Folder) + "/" + stem;
}

// A file of the stem's name that did not exist before; -1 with errno set when
// none can be made.
int CreateUnusedFile(const std::string &stem, std::string &path) {
    for (int32_t count = 1; count <= MaxSameSecond; ++count) {
        path = stem + (count == 1 ? "" : "-" + std::to_string(count)) + ".png";
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void Write(const Screenshot &shot) {
    std::string path = shot.stem + ".png";
    if (mkdir(Folder, 0755) != 0 && errno != EEXIST) {
        kit::ReportFailure("cannot save a screenshot as %s: %s", path.c_str(), strerror(errno));
        return;
    }
    const int fd = CreateUnusedFile(shot.stem, path);
    if (fd < 0) {
        kit::ReportFailure("cannot save a screenshot as %s: %s", path.c_str(), strerror(errno));
        return;
    }
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
    }
    errno = 0;
    bool saved = file != nullptr && kit::WritePicturePng(file, shot.pixels.data());
    saved = file != nullptr && fclose(file) == 0 && saved;
    if (!saved) {
        kit::ReportFailure("cannot save a screenshot as %s: %s", path.c_str(),
                           strerror(errno != 0 ? errno : EIO));
        unlink(path.c_str());
    }
}

void WriteUntilFinished() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        waiting.wait(lock, [] { return finishing || !queue.empty(); });
        if (queue.empty()) {
            return;
        }
        const Screenshot shot = std::move(queue.front());
        queue.pop_front();
        lock.unlock();
        Write(shot);
        lock.lock();
    }
}

} // namespace

void sdlkit::SaveScreenshot(const uint32_t *pixels) {
    std::lock_guard<std::mutex> lock(mutex);
    if (queue.size() >= MaxWaiting) {
        kit::ReportFailure("screenshot not taken: the earlier ones are still being saved");
        return;
    }
    queue.push_back(
        {StemForNow(), std::vector<uint32_t>(pixels, pixels + ScreenWidth * ScreenHeight)});
    if (!writer.joinable()) {
        finishing = false;
        writer = std::thread(WriteUntilFinished);
    }
    waiting.notify_one();
}

void sdlkit::FinishScreenshots() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        finishing = true;
    }
    waiting.notify_one();
    if (writer.joinable()) {
        writer.join();
    }
}
