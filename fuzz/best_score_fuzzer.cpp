// The best-score reader on an arbitrary pair of file contents, with or without
// what an interrupted save leaves behind. Whatever the files hold, loading
// keeps the pair byte for byte or resets it to "0" and "0", leaves no new
// files, and gives a best score between 0 and the scramble constant; a save of
// that score reads back as the same (or the largest the field holds).
//
// Input: four parts, each ended by a backslash and any byte other than a
// backslash (a doubled backslash stands for one) or by the end of the input:
// data.txt, data2.txt, data.txt.new and data2.txt.new. The last two exist
// only when their parts are not empty.
#include "actors.h"
#include "best_score.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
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

bool Exists(const char *name) {
    return access(name, F_OK) == 0;
}

// A file an interrupted save left behind, from the next part of the input:
// none when the part is empty or the input has ended.
std::optional<std::string> ConsumeLeftover(FuzzedDataProvider &provider) {
    std::string text = provider.ConsumeRandomLengthString();
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

void CheckLoading(const uint8_t *data, size_t size) {
    FuzzedDataProvider provider(data, size);
    const std::string scoreText = provider.ConsumeRandomLengthString();
    const std::string multiplierText = provider.ConsumeRandomLengthString();
    // What an interrupted save may have left behind.
    const std::optional<std::string> newScoreText = ConsumeLeftover(provider);
    const std::optional<std::string> newMultiplierText = ConsumeLeftover(provider);
    WriteFile("data.txt", scoreText);
    WriteFile("data2.txt", multiplierText);
    if (newScoreText) {
        WriteFile("data.txt.new", *newScoreText);
    }
    if (newMultiplierText) {
        WriteFile("data2.txt.new", *newMultiplierText);
    }
    // A lone data2.txt.new belongs to a save that had already replaced
    // data.txt: it is the pair's other half. Anything else left over is not.
    const std::string &pairedMultiplierText =
        newMultiplierText && !newScoreText ? *newMultiplierText : multiplierText;

    score = 0;
    bestScore = 0;
    LoadBestScore();
    const int32_t loaded = bestScore;
    const std::string scoreAfter = ReadFile("data.txt");
    const std::string multiplierAfter = ReadFile("data2.txt");
    const bool kept = scoreAfter == scoreText && multiplierAfter == pairedMultiplierText;
    const bool reset = scoreAfter == "0" && multiplierAfter == "0" && loaded == 0;
    Require(kept || reset, "the pair is kept as it was or reset to 0 and 0");
    Require(loaded >= 0 && loaded <= ScrambleConstant, "the best score is within range");
    Require(!Exists("data.txt.new") && !Exists("data2.txt.new"),
            "loading leaves no new files behind");

    SaveBestScore();
    Require(bestScore == loaded, "a save with no new score keeps the best score");
    Require(!Exists("data.txt.new") && !Exists("data2.txt.new"),
            "a finished save leaves no new files behind");
    bestScore = 0;
    LoadBestScore();
    Require(bestScore == std::min(loaded, LargestStoredScore),
            "a saved best score reads back the same");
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
