// zeku_verify_ceiling: the board's verifier alone, the ceiling its load
// benchmark sets the board against. Plays every replay listed, one after
// another in this one process as a verifier process of the board does
// (parsing each from its text, then playing it from a fresh stage and
// working out what it did), round and round for the seconds given:
//   zeku_verify_ceiling SECONDS LIST
// LIST holds the replays' paths, one a line. Prints one line:
//   runs N frames F seconds S cpu C refused R
#include "headless_run.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "replay_file.h"
#include "replay_verify.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadCorpus(const char *listPath) {
    std::vector<std::string> texts;
    std::ifstream list(listPath);
    std::string path;
    while (std::getline(list, path)) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

double ProcessorSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3 || std::atof(argv[1]) <= 0) {
        std::fputs("usage: zeku_verify_ceiling SECONDS LIST\n", stderr);
        return 2;
    }
    const std::vector<std::string> corpus = ReadCorpus(argv[2]);
    if (corpus.empty()) {
        std::fprintf(stderr, "zeku_verify_ceiling: no replays listed in '%s'\n", argv[2]);
        return 2;
    }
    kit::SetPictureFolders(PictureFolders());
    if (!StartHeadlessGame(false, false)) {
        std::fputs("zeku_verify_ceiling: the kit did not start\n", stderr);
        return 1;
    }
    const auto budget = std::chrono::duration<double>(std::atof(argv[1]));
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessorSeconds();
    long runs = 0, frames = 0, refused = 0;
    for (size_t next = 0; std::chrono::steady_clock::now() - start < budget;
         next = (next + 1) % corpus.size()) {
        Replay replay;
        std::string error;
        const bool parsed = ParseReplay(corpus[next], replay, error);
        PlayIdentity play;
        const ReplayVerdict verdict = parsed ? VerifyReplay(replay, &play) : ReplayVerdict{};
        ++runs;
        frames += verdict.frames;
        refused += verdict.verified ? 0 : 1;
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    std::printf("runs %ld frames %ld seconds %.3f cpu %.3f refused %ld\n", runs, frames,
                wall.count(), ProcessorSeconds() - cpuStart, refused);
    return refused == 0 ? 0 : 1;
}
