/*
 * Each sound is a float buffer that a generator creates, shapers and filters rewrite in place, and
 * MixInto layers with others before it is rounded to 16 bits. Levels are not limited on the way,
 * so a mix may exceed 1 until ToPcm16 clamps it. Durations and offsets go through SamplesFor, so
 * equal times give equal sample counts.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Expects phase in 0..1, one turn of the wave. The triangle starts at -1, crosses 0 at 0.25 and
// peaks at 1 at 0.5.
double WaveAt(Wave wave, double phase) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * Pi * phase);
    case Wave::Triangle:
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Square:
        return phase < 0.5 ? 1 : -1;
    case Wave::Pulse25:
        return phase < 0.25 ? 1 : -1;
    case Wave::Saw:
        return 2 * phase - 1;
    }
    return 0;
}

// Exponential glide from `from` to `to` as t runs from 0 to 1.
double Glide(double from, double to, double t) {
    // Equal steps of t multiply by equal ratios: 200 to 800 passes 400 at t = 0.5. Both ends must
    // be nonzero and of one sign.
    return from * std::pow(to / from, t);
}

double OnePoleCoefficient(double cutoffHz) {
    return 1 - std::exp(-2 * Pi * cutoffHz / SampleRate);
}

} // namespace

int32_t SamplesFor(double seconds) {
    return static_cast<int32_t>(std::lround(seconds * SampleRate));
}

Signal Tone(Wave wave, double fromHz, double toHz, double seconds) {
    Signal signal(static_cast<size_t>(SamplesFor(seconds)));
    double phase = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] = static_cast<float>(WaveAt(wave, phase));
        const double t = static_cast<double>(i) / static_cast<double>(signal.size());
        // Summing small steps keeps the wave continuous while the pitch moves; the wrap below
        // keeps phase in the range WaveAt compares against.
        phase += Glide(fromHz, toHz, t) / SampleRate;
        phase -= std::floor(phase);
    }
    return signal;
}

Signal Noise(double seconds, uint32_t seed) {
    Signal signal(static_cast<size_t>(SamplesFor(seconds)));
    // The added 1 starts seed 0 at state 1, since xorshift can never leave 0.
    uint32_t state = seed * 2654435761u + 1;
    for (float &sample : signal) {
        // xorshift32
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = static_cast<float>(static_cast<double>(state) / 2147483648.0 - 1);
    }
    return signal;
}

void Envelope(Signal &signal, double attackSeconds) {
    const size_t attack = static_cast<size_t>(SamplesFor(attackSeconds));
    const size_t length = signal.size();
    for (size_t i = 0; i < length; ++i) {
        double level = 1;
        // The division by attack runs only when attack is above 0, and the other branch only when
        // attack is at most i, so length - attack is at least 1.
        if (i < attack) {
            level = static_cast<double>(i) / static_cast<double>(attack);
        } else {
            const double t = static_cast<double>(i - attack) / static_cast<double>(length - attack);
            // -60 dB at the end, and exactly zero in the last sample.
            level = std::pow(0.001, t) * (1 - t);
        }
        signal[i] = static_cast<float>(signal[i] * level);
    }
}

void HoldEnvelope(Signal &signal, double attackSeconds, double releaseSeconds) {
    const size_t attack = static_cast<size_t>(SamplesFor(attackSeconds));
    const size_t release = std::min(signal.size(), static_cast<size_t>(SamplesFor(releaseSeconds)));
    const size_t length = signal.size();
    for (size_t i = 0; i < length; ++i) {
        double level = 1;
        if (i < attack) {
            level = static_cast<double>(i) / static_cast<double>(attack);
        }
        if (i + release >= length) {
            // The lower ramp wins where attack and release overlap. With length 100 and release
            // 10, sample 90 gets 0.9 and sample 99 gets 0. A release of 0 never gets here.
            level =
                std::min(level, static_cast<double>(length - 1 - i) / static_cast<double>(release));
        }
        signal[i] = static_cast<float>(signal[i] * level);
    }
}

void LowPass(Signal &signal, double fromHz, double toHz) {
    double state = 0;
    for (size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(signal.size());
        state += OnePoleCoefficient(Glide(fromHz, toHz, t)) * (signal[i] - state);
        signal[i] = static_cast<float>(state);
    }
}

void HighPass(Signal &signal, double cutoffHz) {
    const double coefficient = OnePoleCoefficient(cutoffHz);
    double low = 0;
    for (float &sample : signal) {
        // low follows the slow part of the input, and subtracting it leaves the fast part.
        low += coefficient * (sample - low);
        sample = static_cast<float>(sample - low);
    }
}

void Scale(Signal &signal, double gain) {
    for (float &sample : signal) {
        sample = static_cast<float>(sample * gain);
    }
}

void MixInto(Signal &into, const Signal &part, double gain, double atSeconds) {
    const size_t at = static_cast<size_t>(SamplesFor(atSeconds));
    if (into.size() < at + part.size()) {
        into.resize(at + part.size(), 0.0f);
    }
    for (size_t i = 0; i < part.size(); ++i) {
        into[at + i] = static_cast<float>(into[at + i] + part[i] * gain);
    }
}

std::vector<int16_t> ToPcm16(const Signal &signal) {
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i) {
        const long value = std::lround(static_cast<double>(signal[i]) * 32767);
        // Clamping before the cast prevents wrap-around: 1.5 becomes 49151, then 32767.
        pcm[i] = static_cast<int16_t>(std::clamp(value, -32767L, 32767L));
    }
    return pcm;
}

Signal FromPcm16(const std::vector<int16_t> &pcm) {
    Signal signal(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) {
        signal[i] = static_cast<float>(pcm[i] / 32768.0);
    }
    return signal;
}

double NoteHz(const std::string &name) {
    static const int32_t Semitones[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g from C
    if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') {
        return 0;
    }
    int32_t semitone = Semitones[name[0] - 'a'];
    size_t at = 1;
    // A b here counts as a flat only when something follows it.
    if (name[at] == '#' || (name[at] == 'b' && at + 1 < name.size())) {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') {
        return 0;
    }
    // c#5 gives 12 * 6 + 1 = 73, four semitones above a4 at 69, so about 554.4 Hz.
    const int32_t midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440 * std::pow(2.0, (midi - 69) / 12.0);
}
