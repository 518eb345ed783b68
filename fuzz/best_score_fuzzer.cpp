// The best-score reader on an arbitrary pair of file contents. Whatever the
// pair holds, loading keeps it byte for byte or resets it to "0" and "0", the
// best score is between 0 and the scramble constant, and a save of the loaded
// best score reads back as that same score (or the largest the field holds).
//
// Input: the text of data.txt, ended by a backslash and any byte other than a
// backslash (a doubled backslash stands for one), then the text of data2.txt.
#include "actors.h"
#include "best_score.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string privateDirectory;
int startDirectory = -1;

void RemovePrivateDirectory() {
    std::filesystem::remove_all(privateDirectory);
}

// The files live in memory where there is a /dev/shm: saves sync every file.
void MakePrivateDirectory() {
    const char *base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/zeku-fuzz-best-score-XXXXXX";
    Require(mkdtemp(pattern.data()) != nullptr, "a private directory can be made");
    privateDirectory = pattern;
    std::atexit(RemovePrivateDirectory);
    startDirectory = open(".", O_RDONLY | O_DIRECTORY);
    Require(startDirectory >= 0, "the starting directory can be kept");
}

void WriteFile(const char *name, const std::string &text) {
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
    Require(file.good(), "the pair can be written");
}

std::string ReadFile(const char *name) {
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void CheckLoading(const uint8_t *data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string scoreText = provider.ConsumeRandomLengthString();
    const std::string multiplierText = provider.ConsumeRemainingBytesAsString();
    WriteFile("data.txt", scoreText);
    WriteFile("data2.txt", multiplierText);

    score = 0;
    bestScore = 0;
    LoadBestScore();
    const int32_t loaded = bestScore;
    const std::string scoreAfter = ReadFile("data.txt");
    const std::string multiplierAfter = ReadFile("data2.txt");
    const bool kept = scoreAfter == scoreText && multiplierAfter == multiplierText;
    const bool reset = scoreAfter == "0" && multiplierAfter == "0" && loaded == 0;
    Require(kept || reset, "the pair is kept as it was or reset to 0 and 0");
    Require(loaded >= 0 && loaded <= ScrambleConstant, "the best score is within range");

    SaveBestScore();
    Require(bestScore == loaded, "a save with no new score keeps the best score");
    bestScore = 0;
    LoadBestScore();
    Require(bestScore == std::min(loaded, LargestStoredScore),
            "a saved best score reads back the same");
    Require(access("data.txt.new", F_OK) != 0 && access("data2.txt.new", F_OK) != 0,
            "a finished save leaves no new files behind");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    MakePrivateDirectory();
    return 0;
}

// The game reads the pair from its working directory; between inputs the
// fuzzer's own paths are relative to where it started.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Require(chdir(privateDirectory.c_str()) == 0, "the private directory can be entered");
    CheckLoading(data, size);
    Require(fchdir(startDirectory) == 0, "the starting directory can be entered again");
    return 0;
}
