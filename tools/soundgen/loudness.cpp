/*
 * Feeds a sound through libebur128 in 10 ms hops and gathers the gated, momentary, short-term,
 * range and true-peak readings in one Loudness. The mono and stereo entry points share one
 * measuring routine and differ only in sample type, channel count and dual-mono weighting.
 * NormaliseLoudness takes a mono reading first, then scales the signal by the gain still lacking.
 */
#include "loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// The momentary loudness is read every 10 ms, the short-term every 100 ms
// (over 3 s it moves little in between).
constexpr size_t HopFrames = SampleRate / 100;
constexpr size_t HopsPerShortTerm = 10;

template <typename Sample> using AddFrames = int (*)(ebur128_state *, const Sample *, size_t);

template <typename Sample>
Loudness Measure(const Sample *interleaved, size_t frames, unsigned channels, bool dualMono,
                 AddFrames<Sample> add) {
    ebur128_state *state = ebur128_init(channels, SampleRate,
                                        EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    if (state == nullptr) {
        throw std::bad_alloc();
    }
    // One channel heard from two speakers carries twice the power, so it has to read 3 LU higher
    // than a plain single channel.
    if (dualMono) {
        ebur128_set_channel(state, 0, EBUR128_DUAL_MONO);
    }
    constexpr double Silence = -std::numeric_limits<double>::infinity();
    Loudness loudness{Silence, Silence, Silence, 0, Silence};
    for (size_t at = 0, hop = 1; at < frames; at += HopFrames, ++hop) {
        add(state, interleaved + at * channels, std::min(HopFrames, frames - at));
        double momentary = Silence;
        ebur128_loudness_momentary(state, &momentary);
        loudness.momentaryMax = std::max(loudness.momentaryMax, momentary);
        // The last hop is read as well, or a sound under 100 ms would keep -inf: 70 ms makes seven
        // hops and never reaches the tenth.
        if (hop % HopsPerShortTerm == 0 || at + HopFrames >= frames) {
            double shortTerm = Silence;
            ebur128_loudness_shortterm(state, &shortTerm);
            loudness.shortTermMax = std::max(loudness.shortTermMax, shortTerm);
        }
    }
    ebur128_loudness_global(state, &loudness.integrated);
    ebur128_loudness_range(state, &loudness.range);
    double peak = 0;
    for (unsigned channel = 0; channel < channels; ++channel) {
        double channelPeak = 0;
        ebur128_true_peak(state, channel, &channelPeak);
        peak = std::max(peak, channelPeak);
    }
    // Amplitude to decibels, 0.5 giving -6.02; silence skips the logarithm of zero.
    loudness.truePeak = peak > 0 ? 20 * std::log10(peak) : Silence;
    ebur128_destroy(&state);
    return loudness;
}

} // namespace

Loudness MeasureMono(const Signal &signal) {
    return Measure<float>(signal.data(), signal.size(), 1, true, ebur128_add_frames_float);
}

Loudness MeasureStereo(const std::vector<int16_t> &frames) {
    return Measure<short>(frames.data(), frames.size() / 2, 2, false, ebur128_add_frames_short);
}

void NormaliseLoudness(Signal &signal, LoudnessFigure figure, double lufs) {
    const Loudness loudness = MeasureMono(signal);
    const double now =
        figure == LoudnessFigure::Integrated ? loudness.integrated : loudness.shortTermMax;
    // Going from -20.004 to -24 takes -3.996 dB, rounded to -4.00, a factor of about 0.631.
    const double gainDb = std::round((lufs - now) * 100) / 100;
    Scale(signal, std::pow(10, gainDb / 20));
}
