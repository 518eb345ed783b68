// The meter as the generator uses it: a mono file counted on both speakers,
// the loudest moments found wherever they fall, true peaks between samples,
// and levelling to a figure.
#include "loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A sine of `peakDb` dBFS for `seconds`, after `silenceSeconds` of silence.
Signal Sine(double hz, double peakDb, double seconds, double silenceSeconds = 0, double phase = 0) {
    Signal signal(static_cast<size_t>((seconds + silenceSeconds) * SampleRate), 0.0f);
    const size_t from = static_cast<size_t>(silenceSeconds * SampleRate);
    const double amplitude = std::pow(10, peakDb / 20);
    for (size_t i = from; i < signal.size(); ++i) {
        const double t = static_cast<double>(i - from) / SampleRate;
        signal[i] = static_cast<float>(amplitude * std::sin(2 * Pi * hz * t + phase));
    }
    return signal;
}

constexpr double Tolerance = 0.1; // LU

// A full-scale 1 kHz sine reads 0 LUFS from both speakers (-3 from one).
TEST(Meter, ReadsASteadyToneAtItsLevelFromBothSpeakers) {
    const Loudness tone = MeasureMono(Sine(1000, -20, 5));
    EXPECT_NEAR(tone.integrated, -20, Tolerance);
    EXPECT_NEAR(tone.momentaryMax, -20, Tolerance);
    EXPECT_NEAR(tone.shortTermMax, -20, Tolerance);
    EXPECT_NEAR(tone.range, 0, Tolerance);
    EXPECT_NEAR(tone.truePeak, -20, Tolerance);
}

TEST(Meter, CountsStereoChannelsAsTheyAre) {
    const Signal tone = Sine(1000, -20, 5);
    std::vector<int16_t> leftOnly(tone.size() * 2, 0);
    for (size_t i = 0; i < tone.size(); ++i) {
        leftOnly[2 * i] = static_cast<int16_t>(std::lround(tone[i] * 32767));
    }
    EXPECT_NEAR(MeasureStereo(leftOnly).integrated, -23.01, Tolerance);
}

// A 0.1 s burst, late in its file: its energy spread over the 400 ms and
// 3 s windows; alone in a file, it is too short for the gated integrated
// loudness.
TEST(Meter, FindsTheLoudestMomentOfAShortSoundWhereverItFalls) {
    EXPECT_TRUE(std::isinf(MeasureMono(Sine(1000, -20, 0.1)).integrated));
    const Loudness burst = MeasureMono(Sine(1000, -20, 0.1, 1.37));
    EXPECT_NEAR(burst.momentaryMax, -20 + 10 * std::log10(0.1 / 0.4), 0.2);
    EXPECT_NEAR(burst.shortTermMax, -20 + 10 * std::log10(0.1 / 3), 0.2);
}

// A quarter of the sample rate at 45 degrees: every sample sits 3 dB under
// the wave's crest.
TEST(Meter, ReadsThePeakBetweenTheSamples) {
    const Signal tone = Sine(SampleRate / 4.0, -3, 1, 0, Pi / 4);
    EXPECT_NEAR(20 * std::log10(std::fabs(tone[100])), -6, 0.1);
    EXPECT_NEAR(MeasureMono(tone).truePeak, -3, 0.3);
}

TEST(Meter, LevelsASoundToTheFigureAsked) {
    Signal music = Sine(440, -6, 4);
    NormaliseLoudness(music, LoudnessFigure::Integrated, -23);
    EXPECT_NEAR(MeasureMono(music).integrated, -23, 0.01);
    Signal blip = Sine(2000, -30, 0.05, 0.2);
    NormaliseLoudness(blip, LoudnessFigure::ShortTermMax, -40);
    EXPECT_NEAR(MeasureMono(blip).shortTermMax, -40, 0.01);
}

} // namespace
