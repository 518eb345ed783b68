/*
 * Holds the three tunes as step patterns and renders each one to a single levelled loop. Each tune
 * starts from a silent loop of fixed length, mixes its voices and drums into it in turn, and is
 * then normalised to MusicLoudness. Normalising has to come last, because anything mixed in
 * afterwards would change the reading. A pattern shorter than the loop starts over, so its length
 * should divide the loop's step count if it is to end together with the loop.
 */
#include "music.h"

#include "loudness.h"
#include "mix.h"
#include "sequencer.h"

namespace {

// Only the ratios between these gains and the drum gains count, since normalising rescales the
// finished tune.
constexpr Voice Lead{Wave::Pulse25, 0.34, 5000, false};
constexpr Voice SoftLead{Wave::Square, 0.22, 3000, false};
constexpr Voice Bass{Wave::Triangle, 0.5, 2000, false};
constexpr Voice Arpeggio{Wave::Square, 0.12, 2500, true};

// C, A minor, F, G: bright and unhurried, while the figures fly in.
Signal TitleTheme() {
    // A step lasts 60 / 120 / 4 = 0.125 s, so 128 steps make eight bars and 16 s.
    Loop loop = MakeLoop(120, 128);
    PlayPattern(loop, SoftLead,
                "g5 - - - e5 - - - c6 - - - g5 - - - "
                "a5 - - - e5 - - - c6 - - - e6 - - - "
                "f5 - - - a5 - - - c6 - - - a5 - - - "
                "g5 - - - b5 - - - d6 - - - - - - - "
                "e6 - - - d6 - c6 - d6 - - - g5 - - - "
                "c6 - - - b5 - a5 - e5 - - - - - - - "
                "f5 - a5 - c6 - f6 - e6 - - - c6 - - - "
                "d6 - - - - - - - b5 - - - g5 - - - ");
    // These 64 steps, like the bass's, play twice under the 128 of the lead; the 16 drum steps
    // play eight times.
    PlayPattern(loop, Arpeggio,
                "c4 e4 g4 c5 e4 g4 c5 e5 c4 e4 g4 c5 e4 g4 c5 e5 "
                "a3 c4 e4 a4 c4 e4 a4 c5 a3 c4 e4 a4 c4 e4 a4 c5 "
                "f3 a3 c4 f4 a3 c4 f4 a4 f3 a3 c4 f4 a3 c4 f4 a4 "
                "g3 b3 d4 g4 b3 d4 g4 b4 g3 b3 d4 g4 b3 d4 g4 b4 ");
    PlayPattern(loop, Bass,
                "c3 - - - - - - - c3 - - - g2 - - - a2 - - - - - - - a2 - - - e2 - - - "
                "f2 - - - - - - - f2 - - - c3 - - - g2 - - - - - - - g2 - - - d3 - - - ");
    PlayDrums(loop, 0.35, "k . . . h . . . s . . . h . . . ");
    NormaliseLoudness(loop.signal, LoudnessFigure::Integrated, MusicLoudness);
    return loop.signal;
}

// A minor, driving eighths in the bass: the squadrons' stage.
Signal StageTheme() {
    // Steps of 0.1 s; 256 of them last 25.6 s.
    Loop loop = MakeLoop(150, 256);
    const std::string verse = "e5 - - . a5 - - . b5 - c6 - b5 - a5 - "
                              "c6 - - - a5 - - - f5 - a5 - c6 - - - "
                              "b5 - - . g5 - - . d5 - g5 - b5 - d6 - "
                              "b5 - - - g#5 - - - e5 - - - . . . . "
                              "a5 - e5 - a5 - c6 - b5 - a5 - g5 - a5 - "
                              "f5 - - - a5 - - - c6 - - - a5 - - - "
                              "g5 - b5 - d6 - b5 - g5 - d5 - g5 - b5 - "
                              "g#5 - - - - - - - e5 - - - - - . . ";
    const std::string answer = "a5 - - - c6 - - - e6 - - - d6 - c6 - "
                               "c6 - - - a5 - - - f5 - - - a5 - - - "
                               "b5 - - - d6 - - - g6 - - - f6 - e6 - "
                               "e6 - - - - - - - b5 - - - g#5 - - - "
                               "a5 - c6 - e6 - a6 - g6 - e6 - c6 - e6 - "
                               "f6 - - - e6 - - - c6 - - - a5 - - - "
                               "b5 - - - g5 - - - d6 - - - b5 - - - "
                               "e6 - - - - - - - g#5 - - - b5 - - - ";
    // Verse and answer have 128 steps each and fill the loop exactly. The space that ends the
    // verse keeps its last rest from fusing with the answer's first note into one word.
    PlayPattern(loop, Lead, verse + answer);
    // Each four-step figure repeated four times fills a bar, so the four chords take 64 steps and
    // come round four times.
    PlayPattern(loop, Bass,
                Repeat("a2 . a3 . ", 4) + Repeat("f2 . f3 . ", 4) + Repeat("g2 . g3 . ", 4) +
                    Repeat("e2 . e3 . ", 4));
    PlayPattern(loop, Arpeggio,
                Repeat("a4 c5 e5 c5 ", 4) + Repeat("a4 c5 f5 c5 ", 4) + Repeat("b4 d5 g5 d5 ", 4) +
                    Repeat("b4 e5 g#5 e5 ", 4));
    PlayDrums(loop, 0.45, "k . h . s . h . k k h . s . h h ");
    NormaliseLoudness(loop.signal, LoudnessFigure::Integrated, MusicLoudness);
    return loop.signal;
}

// D minor, faster, a pulsing bass: the boss has come.
Signal BossTheme() {
    // Steps of about 0.0893 s; 128 of them last about 11.4 s.
    Loop loop = MakeLoop(168, 128);
    PlayPattern(loop, Lead,
                "d5 . d5 . f5 . d5 . a5 - g5 - f5 - e5 - "
                "d5 . d5 . f5 . d5 . bb5 - a5 - g5 - f5 - "
                "e5 . e5 . g5 . e5 . c6 - bb5 - a5 - g5 - "
                "a5 - - - c#6 - - - e6 - - - c#6 - a5 - "
                "d6 . d6 . f6 . d6 . a6 - g6 - f6 - e6 - "
                "d6 . d6 . bb5 . d6 . f6 - e6 - d6 - bb5 - "
                "c6 . c6 . e6 . c6 . g6 - f6 - e6 - c6 - "
                "a5 - e5 - c#5 - e5 - a5 - - - - - . . ");
    // A new note on each step, without rests or holds, where the stage's bass strikes on every
    // other one.
    PlayPattern(loop, Bass,
                Repeat("d3 d3 d4 d3 ", 4) + Repeat("bb2 bb2 bb3 bb2 ", 4) +
                    Repeat("c3 c3 c4 c3 ", 4) + Repeat("a2 a2 a3 a2 ", 4));
    PlayDrums(loop, 0.5, "k . h k s . h . k . h k s . s s ");
    NormaliseLoudness(loop.signal, LoudnessFigure::Integrated, MusicLoudness);
    return loop.signal;
}

} // namespace

// The order here is the order in which the tunes' files are made and listed.
std::vector<Tune> MakeTunes() {
    return {{"title", TitleTheme()}, {"stage", StageTheme()}, {"boss", BossTheme()}};
}
