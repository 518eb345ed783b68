// Loudness as the EBU R128 meter (ITU-R BS.1770, through libebur128) reads
// it: what a listener hears of a sound, not its samples' level.
#pragma once

#include "synth.h"

#include <cstdint>
#include <vector>

struct Loudness {
    double integrated;   // LUFS, gated; -inf for a sound shorter than the 400 ms gate
    double momentaryMax; // LUFS, the loudest 400 ms
    double shortTermMax; // LUFS, the loudest 3 s
    double range;        // LU, the loudness range (0 for a sound shorter than 3 s)
    double truePeak;     // dBTP, between the samples as well as on them
};

// A mono sound as the game plays it: the same samples from both speakers.
Loudness MeasureMono(const Signal &signal);
// Interleaved 16-bit stereo, as the game's mixer writes it.
Loudness MeasureStereo(const std::vector<int16_t> &frames);

enum class LoudnessFigure { Integrated, ShortTermMax };

// The signal scaled so that `figure` reads `lufs` (the gain rounded to a
// hundredth of a dB, so that the last bit of the meter's arithmetic never
// changes the bytes written).
void NormaliseLoudness(Signal &signal, LoudnessFigure figure, double lufs);
