// The synthesiser's building blocks: a mono float signal at one sample rate,
// oscillators with a gliding pitch, noise, envelopes and one-pole filters.
// Everything is computed from the arguments alone, so that every run gives
// the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t SampleRate = 44100;

// Samples in -1..1 (before levelling, anything).
using Signal = std::vector<float>;

int32_t SamplesFor(double seconds);

enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

// A tone whose frequency glides exponentially from `fromHz` to `toHz` over
// its length.
Signal Tone(Wave wave, double fromHz, double toHz, double seconds);

// White noise from a fixed-seed generator; `seed` picks the stream.
Signal Noise(double seconds, uint32_t seed);

// Attack to full level, then an exponential decay to silence at the end
// (-60 dB), shaped into the signal in place.
void Envelope(Signal &signal, double attackSeconds);
// Attack, hold at full level, then a linear release to zero at the end.
void HoldEnvelope(Signal &signal, double attackSeconds, double releaseSeconds);

// One-pole low-pass whose cutoff glides exponentially over the signal.
void LowPass(Signal &signal, double fromHz, double toHz);
// One-pole high-pass at a fixed cutoff.
void HighPass(Signal &signal, double cutoffHz);

void Scale(Signal &signal, double gain);
// Adds `part` times `gain` into `into` from sample `at` on, growing it as needed.
void MixInto(Signal &into, const Signal &part, double gain, double atSeconds);

// Rounded to 16-bit samples.
std::vector<int16_t> ToPcm16(const Signal &signal);
Signal FromPcm16(const std::vector<int16_t> &pcm);

// The frequency of a note written as a letter, an optional # or b and an
// octave ("a4" is 440 Hz, "c#5", "bb3"); 0 for anything else.
double NoteHz(const std::string &name);
