// One long-lived verifier, as a board's verifier process is, judging every
// recorded replay (and the forged ones zeku-sim's tests keep) in several
// shuffled orders: each verdict and score is the one a fresh zeku-sim --replay
// gives, and each play's identity the same in every order, so nothing one run
// leaves behind reaches the next.
#include "headless_run.h"
#include "kit_setup.h"
#include "picture_folders.h"
#include "run_verdict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace {

struct SimVerdict {
    bool verified = false;
    std::string lastFrame;
};

std::vector<std::string> ReplayFiles() {
    std::vector<std::string> files;
    for (const char *folder : {"/tests/replays", "/tests/sim/replays"}) {
        for (const auto &entry :
             std::filesystem::directory_iterator(ZEKU_SOURCE_DIR + std::string(folder))) {
            if (entry.path().extension() == ".replay") {
                files.push_back(entry.path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// zeku-sim --replay in a process of its own: exit 0 when verified, and the
// last frame line of its trace.
SimVerdict FreshSimulator(const std::string &path) {
    const std::string command = std::string(ZEKU_SIM) + " --replay '" + path + "' 2>/dev/null";
    std::FILE *pipe = popen(command.c_str(), "r");
    SimVerdict verdict;
    char line[512];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
        if (std::string(line).rfind("frame ", 0) == 0) {
            verdict.lastFrame = line;
        }
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    verdict.verified = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return verdict;
}

// "frame 2888 scene 3 score 128 ..." as the board's numbers would print it.
std::string FrameAndScore(const std::string &line) {
    std::istringstream words(line);
    std::string frameWord, frame, sceneWord, scene, scoreWord, score;
    words >> frameWord >> frame >> sceneWord >> scene >> scoreWord >> score;
    return frame + " " + score;
}

// Each test is a process of its own (gtest_discover_tests): the game starts
// once in it, as in a verifier process.
void ExpectVerdictsOfFreshSimulators(const std::vector<std::string> &pictureFolders) {
    kit::SetPictureFolders(pictureFolders);
    ASSERT_TRUE(StartHeadlessGame(false, false));
    const std::vector<std::string> files = ReplayFiles();
    ASSERT_GE(files.size(), 10u);
    std::map<std::string, SimVerdict> fresh;
    for (const std::string &file : files) {
        fresh[file] = FreshSimulator(file);
    }
    // What each verified run did, as the first order found it.
    std::map<std::string, std::pair<int32_t, uint64_t>> plays;
    std::mt19937 shuffle(2022);
    for (int order = 0; order < 3; ++order) {
        std::vector<std::string> queue = files;
        std::shuffle(queue.begin(), queue.end(), shuffle);
        for (const std::string &file : queue) {
            const RunResult result = JudgeReplay(ReadFile(file));
            const SimVerdict &expected = fresh[file];
            EXPECT_EQ(result.verified, expected.verified) << file << ": " << result.error;
            EXPECT_EQ(result.play.has_value(), result.verified) << file;
            if (result.play) {
                const auto play = std::make_pair(result.play->frame, result.play->digest);
                EXPECT_EQ(plays.emplace(file, play).first->second, play)
                    << file << ": the same play in order " << order;
            }
            if (!expected.lastFrame.empty()) {
                EXPECT_EQ(std::to_string(result.frames) + " " + std::to_string(result.score),
                          FrameAndScore(expected.lastFrame))
                    << file << " in order " << order;
            }
        }
    }
}

TEST(BoardVerifierTest, ALongLivedVerifierJudgesEveryReplayAsAFreshSimulatorDoes) {
    ExpectVerdictsOfFreshSimulators(PictureFolders());
}

// The play state owes nothing to the pictures: a verifier installed without
// them (or finding none) gives the same verdicts.
TEST(BoardVerifierTest, AVerifierWithoutPicturesGivesTheSameVerdicts) {
    ExpectVerdictsOfFreshSimulators({"/nonexistent"});
}

} // namespace
