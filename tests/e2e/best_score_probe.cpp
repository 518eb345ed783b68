// e2e_best_score, run in a directory holding a best-score pair:
//   read     prints the best score the game loads from the pair; fails when
//            the game finds the pair damaged (it then resets it to "0", "0")
//   write N  writes the pair as the game saves a best score of N
#include "actors.h"
#include "best_score.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Content(const char *path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char **argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "read" && argc == 2) {
        const std::string before = Content("data.txt") + "|" + Content("data2.txt");
        bestScore = -1;
        LoadBestScore();
        const std::string after = Content("data.txt") + "|" + Content("data2.txt");
        if (bestScore < 0 || after != before) {
            std::fprintf(stderr, "no valid best-score pair here (read as %d)\n", bestScore);
            return 1;
        }
        std::printf("%d\n", bestScore);
        return 0;
    }
    if (command == "write" && argc == 3) {
        bestScore = 0;
        score = static_cast<int32_t>(std::strtol(argv[2], nullptr, 10));
        SaveBestScore();
        return 0;
    }
    std::fprintf(stderr, "usage: e2e_best_score read | write N\n");
    return 2;
}
