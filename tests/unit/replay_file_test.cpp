// Replay files: what is written reads back the same, and every kind of
// damage is refused with its reason rather than played wrong.
#include "replay_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// 130 frames: two hashes, runs and single values, negative and large pads.
Replay SampleReplay() {
    Replay replay;
    replay.gameVersion = "1.0.0";
    // The largest seed 32 bits can hold; one of the damages raises it by one.
    replay.seed = 4294967295u;
    replay.score = 128;
    replay.outcome = Outcome::Clear;
    replay.date = "2026-12-14T10:30:15+0100";
    replay.bestScore = true;
    // A hash is due after every 60 frames, so 130 frames need two, after 60 and 120, and the last
    // ten frames have none.
    replay.pads.assign(130, 0x10);
    // The odd pads fall in three different lines of the file. This one splits the first 60 frames
    // into 3 pads of 16, one of 20 and 56 more of 16, which the tests look for as "16*3 20 16*56".
    replay.pads[3] = 0x14;
    replay.pads[64] = -1;
    replay.pads[129] = 0x7FFFFFFF;
    // The leading zero must be written out, as a hash has to be 8 digits long.
    replay.hashes = {0x0123abcdu, 0xffffffffu};
    return replay;
}

// The round trip alone would still pass if writer and reader changed their format together, so the
// first line of pads is also compared as text.
TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    const Replay written = SampleReplay();
    const std::string text = FormatReplay(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, read, error)) << error;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.score, written.score);
    EXPECT_EQ(read.outcome, written.outcome);
    EXPECT_EQ(read.date, written.date);
    EXPECT_EQ(read.bestScore, written.bestScore);
    EXPECT_EQ(read.pads, written.pads);
    EXPECT_EQ(read.hashes, written.hashes);
    // Runs are written VALUE*COUNT, one line per 60 frames with its hash.
    EXPECT_NE(text.find("\n16*3 20 16*56 # 0123abcd\n"), std::string::npos) << text;
}

// A way to spoil a good file and a part of the message it must bring. The damage is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct Damage {
    const char *what;
    std::string (*damage)(std::string text);
    const char *reason;
};

// Changes the first match only. Without a match the text comes back as it was, which
// DamageIsRefusedWithItsReason reports as a failure of the table.
std::string Replace(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const Damage Damages[] = {
    {"empty", [](std::string) { return std::string(); }, "not a ZEKU replay"},
    {"another format", [](std::string) { return std::string("seed 1\n\n0\n"); },
     "not a ZEKU replay"},
    {"another version", [](std::string t) { return Replace(t, "zeku-replay 1", "zeku-replay 2"); },
     "format 'zeku-replay 2' is not the one this game plays"},
    {"cut in the header", [](std::string t) { return t.substr(0, t.find("score")); },
     "ends in its header"},
    {"its last line cut off",
     [](std::string t) { return t.substr(0, t.rfind('\n', t.size() - 2) + 1); },
     "the file ends after"},
    {"a header line missing", [](std::string t) { return Replace(t, "outcome clear\n", ""); },
     "no 'outcome' line"},
    {"a header line twice",
     [](std::string t) { return Replace(t, "score 128\n", "score 128\nscore 1\n"); },
     "a second 'score' line"},
    {"an unknown header line",
     [](std::string t) { return Replace(t, "best yes\n", "best yes\nspeed 2\n"); },
     "unknown header line 'speed'"},
    {"a terminal's control sequence in the version",
     [](std::string t) { return Replace(t, "game 1.0.0", "game 1.0\x1b[2J"); },
     "'1.0?[2J' is not a valid game"},
    {"a seed beyond 32 bits",
     [](std::string t) { return Replace(t, "seed 4294967295", "seed 4294967296"); },
     "'4294967296' is not a valid seed"},
    {"a negative score", [](std::string t) { return Replace(t, "score 128", "score -5"); },
     "'-5' is not a valid score"},
    {"an unknown outcome", [](std::string t) { return Replace(t, "outcome clear", "outcome won"); },
     "'won' is not a valid outcome"},
    {"more frames than the header says",
     [](std::string t) { return Replace(t, "frames 130", "frames 129"); },
     "more pad values than the header's 129 frames"},
    {"fewer frames than the header says",
     [](std::string t) { return Replace(t, "frames 130", "frames 131"); },
     "the file ends after 130 pad values of the header's 131 frames"},
    {"a run made longer", [](std::string t) { return Replace(t, "16*56", "16*57"); },
     "'16*57' runs past frame 60, where a state hash is due"},
    {"a pad after the last hash's frame before its hash",
     [](std::string t) { return Replace(t, " # 0123abcd\n", " 16\n# 0123abcd\n"); },
     "line 10: the state hash after frame 60 is missing"},
    {"a pad that is not a number", [](std::string t) { return Replace(t, "16*56", "16*x"); },
     "'16*x' is not a pad value or run"},
    {"a run of none", [](std::string t) { return Replace(t, "16*56", "16*0 16*56"); },
     "'16*0' is not a pad value or run"},
    {"a hash removed", [](std::string t) { return Replace(t, " # ffffffff", ""); },
     "the state hash after frame 120 is missing"},
    {"a hash cut short", [](std::string t) { return Replace(t, "# ffffffff", "# fffffff"); },
     "not followed by one hash of 8 hexadecimal digits"},
    {"a date of 60,000 bytes",
     [](std::string t) { return Replace(t, "+0100\n", "+0100" + std::string(59976, ' ') + "\n"); },
     "line 7: the date is over 40 bytes"},
    {"a date of 41 bytes",
     [](std::string t) { return Replace(t, "+0100\n", "+0100" + std::string(17, 'x') + "\n"); },
     "the date is over 40 bytes"},
    {"a version of 33 bytes",
     [](std::string t) { return Replace(t, "game 1.0.0", "game 1.0.0" + std::string(28, '0')); },
     "the game is over 32 bytes"},
    {"a seed padded with zeros", [](std::string t) { return Replace(t, "seed ", "seed 0"); },
     "the seed is over 10 bytes"},
    {"no frames", [](std::string t) { return Replace(t, "frames 130", "frames 0"); },
     "line 4: a run of no frames"},
};

TEST(ReplayFile, DamageIsRefusedWithItsReason) {
    const std::string text = FormatReplay(SampleReplay());
    for (const Damage &damage : Damages) {
        const std::string damaged = damage.damage(text);
        // A row whose search text no longer occurs in the file would hand the parser a good
        // replay, so this is checked before parsing.
        ASSERT_NE(damaged, text) << damage.what << ": the damage changed nothing";
        Replay read;
        std::string error;
        EXPECT_FALSE(ParseReplay(damaged, read, error)) << damage.what;
        EXPECT_NE(error.find(damage.reason), std::string::npos)
            << damage.what << ": the reason is '" << error << "'";
        // The message must stay on one line even when it quotes damaged text from the file.
        EXPECT_EQ(error.find('\n'), std::string::npos) << damage.what << ": one line";
    }
}

// The longest value of each header line is read; one byte more is refused
// (the damages above).
TEST(ReplayFile, EachHeaderValueMayBeAsLongAsItsBound) {
    Replay longest = SampleReplay();
    longest.gameVersion = std::string(32, 'v');
    longest.date = std::string(40, 'd');
    Replay read;
    std::string error;
    EXPECT_TRUE(ParseReplay(FormatReplay(longest), read, error)) << error;
    // The number of frames may have eight digits. The zeros leave its value at 130, so the pads
    // still agree with the header. The seed needs no such case, since the sample's already fills
    // its ten digits.
    const std::string padded =
        Replace(FormatReplay(SampleReplay()), "frames 130", "frames 00000130");
    EXPECT_TRUE(ParseReplay(padded, read, error)) << error;
}

// The count does not fit in 32 bits. Whatever was stored before the refusal may not exceed the 130
// frames the header gives.
TEST(ReplayFile, AnEndlessRunIsRefusedBeforeItIsStored) {
    const std::string text = Replace(FormatReplay(SampleReplay()), "16*56", "16*99999999999");
    Replay read;
    std::string error;
    EXPECT_FALSE(ParseReplay(text, read, error));
    EXPECT_LE(read.pads.size(), 130u);
}

// The most memory this process has held, in KiB, since it started or since
// ForgetPeakMemory.
long PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string name;
    long kib = 0;
    while (status >> name) {
        // The file is read word by word, and the number wanted is the word after this label.
        if (name == "VmHWM:" && status >> kib) {
            return kib;
        }
    }
    // Marks the test as failed but does not stop it, so a value still has to be returned.
    ADD_FAILURE() << "no VmHWM in /proc/self/status";
    return 0;
}

// Where the kernel lets a process reset its peak to what it holds now.
void ForgetPeakMemory() {
    // The stream is a temporary, closed at the end of this statement, so the reset has been
    // written out before the caller measures again.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A file of a hundred bytes whose header and pads claim the longest game a
// replay may hold: refused at the run, having stored at most one hash's
// worth of pads, rather than after ten million of them.
TEST(ReplayFile, AShortFileClaimingMillionsOfFramesCostsLittleMemory) {
    // The header is well formed and its frame count is within the limit, so the refusal has to
    // come from the pads.
    const std::string header = "zeku-replay 1\ngame 1.0.0\nseed 1\nframes 10000000\nscore 0\n"
                               "outcome quit\ndate 2026-12-14T10:30:15+0100\nbest no\n\n";
    // Both bodies add up to the header's ten million frames, so the total alone gives no reason to
    // refuse them. The first run passes frame 60 at once; in the second body 60 pads and their
    // hash are good, and the next run passes frame 120.
    const std::string bodies[] = {"0*10000000\n", "16*60 # 0123abcd\n16*9999940\n"};
    for (const std::string &body : bodies) {
        // The peak is reset before the first reading, or memory held earlier, by other tests or
        // the first body, could hide what this parse takes.
        ForgetPeakMemory();
        const long before = PeakMemoryKiB();
        Replay read;
        std::string error;
        EXPECT_FALSE(ParseReplay(header + body, read, error)) << body;
        EXPECT_NE(error.find("runs past frame"), std::string::npos) << error;
        // Two intervals are 120 pads, which leaves room for the 60 good ones of the second body.
        EXPECT_LE(read.pads.size(), 2 * HashInterval);
        // Ten million pads would take 40 MB.
        EXPECT_LT(PeakMemoryKiB() - before, 2048) << body;
    }
}

} // namespace
