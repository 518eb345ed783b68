/*
 * Turns text patterns into sound mixed into a loop of fixed length. ForEachStart walks the loop
 * step by step and hands each note or drum hit to a callback, which renders it and passes it to
 * MixLooped at its starting sample. The loop's signal never changes length, so MakeLoop must come
 * first, and voices can then be added in any number.
 */
#include "sequencer.h"

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// Splits on any run of white space, so doubled or trailing spaces add no steps.
std::vector<std::string> Steps(const std::string &pattern) {
    std::istringstream words(pattern);
    std::vector<std::string> steps;
    std::string word;
    while (words >> word) {
        steps.push_back(word);
    }
    return steps;
}

// Adds the sound at sample `at`, wrapping past the end to the start.
void MixLooped(Loop &loop, const Signal &sound, double gain, size_t at) {
    const size_t length = loop.signal.size();
    for (size_t i = 0; i < sound.size(); ++i) {
        float &sample = loop.signal[(at + i) % length];
        sample = static_cast<float>(sample + sound[i] * gain);
    }
}

Signal Drum(char kind) {
    if (kind == 'k') {
        Signal kick = Tone(Wave::Sine, 160, 42, 0.16);
        Envelope(kick, 0.001);
        return kick;
    }
    if (kind == 's') {
        Signal snare = Noise(0.13, 7);
        HighPass(snare, 900);
        Signal body = Tone(Wave::Triangle, 220, 160, 0.13);
        // Mixed in before the envelope, so that noise and body die away together.
        MixInto(snare, body, 0.7, 0);
        Envelope(snare, 0.001);
        return snare;
    }
    Signal hat = Noise(0.035, 3);
    HighPass(hat, 7000);
    Envelope(hat, 0.001);
    Scale(hat, 0.5);
    return hat;
}

// Runs the pattern over the whole loop, calling `play(step word, step index,
// steps held)` for every step that starts something.
template <typename Play>
void ForEachStart(const Loop &loop, const std::string &pattern, Play play) {
    // The pattern needs at least one step, since its size is the divisor of the wrapping below.
    const std::vector<std::string> steps = Steps(pattern);
    // Recovers the step count from the loop's length; rounding absorbs the fraction lost when that
    // length was cut to whole samples.
    const size_t loopSteps = static_cast<size_t>(
        std::lround(static_cast<double>(loop.signal.size()) / (loop.stepSeconds * SampleRate)));
    for (size_t step = 0; step < loopSteps; ++step) {
        const std::string &word = steps[step % steps.size()];
        if (word == "-" || word == ".") {
            continue;
        }
        int32_t held = 1;
        // "g5 - - -" gives 4. The search wraps round the pattern and stops at the latest on the
        // starting word itself, which is not a hold.
        while (steps[(step + static_cast<size_t>(held)) % steps.size()] == "-") {
            ++held;
        }
        play(word, step, held);
    }
}

} // namespace

Loop MakeLoop(double bpm, int32_t steps) {
    Loop loop;
    loop.stepSeconds = 60.0 / bpm / 4;
    loop.signal.assign(static_cast<size_t>(SamplesFor(loop.stepSeconds * steps)), 0.0f);
    return loop;
}

void PlayPattern(Loop &loop, const Voice &voice, const std::string &pattern) {
    ForEachStart(loop, pattern, [&](const std::string &word, size_t step, int32_t held) {
        const double hz = NoteHz(word);
        const double seconds = loop.stepSeconds * held;
        Signal note = Tone(voice.wave, hz, hz, seconds);
        if (voice.plucked) {
            Envelope(note, 0.003);
        } else {
            HoldEnvelope(note, 0.004, 0.03);
        }
        // Equal cutoffs at both ends keep the brightness steady through the note.
        LowPass(note, voice.lowPassHz, voice.lowPassHz);
        // Counted from the step's index rather than summed up, so rounding never builds up: at 168
        // bpm and 44.1 kHz a step is 3937.5 samples.
        MixLooped(loop, note, voice.gain,
                  static_cast<size_t>(SamplesFor(loop.stepSeconds * static_cast<double>(step))));
    });
}

void PlayDrums(Loop &loop, double gain, const std::string &pattern) {
    // Rendered once and reused for each hit; a drum rings for its own length, whatever holds
    // follow it.
    const Signal kinds[] = {Drum('k'), Drum('s'), Drum('h')};
    ForEachStart(loop, pattern, [&](const std::string &word, size_t step, int32_t) {
        const Signal &drum = kinds[word == "k" ? 0 : word == "s" ? 1 : 2];
        MixLooped(loop, drum, gain,
                  static_cast<size_t>(SamplesFor(loop.stepSeconds * static_cast<double>(step))));
    });
}

std::string Repeat(const std::string &pattern, int32_t times) {
    std::string repeated;
    for (int32_t i = 0; i < times; ++i) {
        // The added space keeps the last word of one copy apart from the first of the next.
        repeated += pattern + " ";
    }
    return repeated;
}
