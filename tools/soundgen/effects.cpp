#include "effects.h"

#include "loudness.h"
#include "mix.h"

#include <stdexcept>

namespace {

// A bright laser chirp: a square falling an octave and a half, with a touch
// of its own octave above.
Signal PlayerShot() {
    Signal shot = Tone(Wave::Pulse25, 1800, 520, 0.11);
    MixInto(shot, Tone(Wave::Square, 3600, 1040, 0.11), 0.25, 0);
    LowPass(shot, 9000, 3000);
    Envelope(shot, 0.002);
    return shot;
}

// A short soft blip, so that a volley of them stays in the background.
Signal EnemyShot() {
    Signal blip = Tone(Wave::Triangle, 1100, 700, 0.07);
    Envelope(blip, 0.003);
    return blip;
}

// A crackling burst with a falling thump under it.
Signal EnemyDestroyed() {
    Signal burst = Noise(0.38, 11);
    LowPass(burst, 7000, 300);
    Envelope(burst, 0.002);
    Signal thump = Tone(Wave::Square, 300, 60, 0.2);
    LowPass(thump, 1500, 400);
    Envelope(thump, 0.002);
    MixInto(burst, thump, 0.6, 0);
    HighPass(burst, 40);
    return burst;
}

// A life lost: a harsh falling buzz over a long crunch.
Signal PlayerHit() {
    Signal buzz = Tone(Wave::Saw, 440, 55, 0.7);
    LowPass(buzz, 4000, 500);
    Envelope(buzz, 0.004);
    Signal crunch = Noise(0.6, 23);
    LowPass(crunch, 5000, 200);
    Envelope(crunch, 0.002);
    MixInto(buzz, crunch, 0.9, 0);
    HighPass(buzz, 40);
    return buzz;
}

// A metallic tick: two detuned squares and a breath of noise, very short.
Signal BossHit() {
    Signal tick = Tone(Wave::Square, 1250, 900, 0.06);
    MixInto(tick, Tone(Wave::Square, 1770, 1300, 0.06), 0.7, 0);
    Signal hiss = Noise(0.04, 5);
    HighPass(hiss, 3000);
    MixInto(tick, hiss, 0.5, 0);
    LowPass(tick, 8000, 2500);
    Envelope(tick, 0.001);
    return tick;
}

// The big one: three bursts rolling into each other over a falling rumble.
Signal BossDestroyed() {
    Signal blast;
    const double starts[] = {0, 0.22, 0.5};
    const double lengths[] = {1.0, 1.1, 1.5};
    const double gains[] = {0.8, 0.9, 1.0};
    for (int i = 0; i < 3; ++i) {
        Signal burst = Noise(lengths[i], 101 + static_cast<uint32_t>(i));
        LowPass(burst, 6000 - 1500 * i, 120);
        Envelope(burst, 0.003);
        MixInto(blast, burst, gains[i], starts[i]);
    }
    Signal rumble = Tone(Wave::Triangle, 110, 28, 2.0);
    Envelope(rumble, 0.01);
    MixInto(blast, rumble, 0.9, 0);
    HighPass(blast, 25);
    return blast;
}

// Notes of one voice, one after another, each with its own length.
struct Note {
    const char *name;
    double seconds;
};

Signal Phrase(Wave wave, const std::vector<Note> &notes, double releaseSeconds) {
    Signal phrase;
    double at = 0;
    for (const Note &note : notes) {
        Signal tone = Tone(wave, NoteHz(note.name), NoteHz(note.name), note.seconds);
        HoldEnvelope(tone, 0.004, releaseSeconds);
        MixInto(phrase, tone, 1, at);
        at += note.seconds;
    }
    return phrase;
}

// The start press: a quick rising arpeggio that ends on a high sparkle.
Signal Start() {
    Signal start = Phrase(
        Wave::Pulse25,
        {{"c5", 0.06}, {"e5", 0.06}, {"g5", 0.06}, {"c6", 0.06}, {"e6", 0.06}, {"g6", 0.3}}, 0.05);
    LowPass(start, 10000, 5000);
    Envelope(start, 0.001);
    return start;
}

// Game over: a slow falling minor line over a low drone, fading out.
Signal GameOver() {
    Signal lead = Phrase(Wave::Square, {{"g4", 0.3}, {"eb4", 0.3}, {"d4", 0.3}, {"c4", 0.8}}, 0.06);
    LowPass(lead, 3000, 1200);
    Signal low = Phrase(Wave::Triangle, {{"c3", 1.7}}, 0.5);
    MixInto(lead, low, 0.8, 0);
    Signal echo = lead;
    MixInto(lead, echo, 0.3, 0.15);
    HoldEnvelope(lead, 0.005, 0.6);
    HighPass(lead, 30);
    return lead;
}

// The clear: a rising major fanfare, then a held chord.
Signal Clear() {
    Signal lead = Phrase(
        Wave::Pulse25,
        {{"g4", 0.12}, {"c5", 0.12}, {"e5", 0.12}, {"g5", 0.24}, {"e5", 0.12}, {"g5", 0.9}}, 0.03);
    Signal harmony =
        Phrase(Wave::Square, {{"e4", 0.36}, {"g4", 0.36}, {"b4", 0.24}, {"c5", 0.9}}, 0.04);
    MixInto(lead, harmony, 0.45, 0.24);
    Signal bass = Phrase(Wave::Triangle, {{"c3", 0.72}, {"g3", 0.24}, {"c4", 0.9}}, 0.1);
    MixInto(lead, bass, 0.9, 0);
    LowPass(lead, 9000, 3000);
    HoldEnvelope(lead, 0.004, 0.5);
    HighPass(lead, 30);
    return lead;
}

} // namespace

std::vector<Effect> MakeEffects() {
    std::vector<Effect> effects = {
        {"player_shot", PlayerShot()},
        {"enemy_shot", EnemyShot()},
        {"enemy_destroyed", EnemyDestroyed()},
        {"player_hit", PlayerHit()},
        {"boss_hit", BossHit()},
        {"boss_destroyed", BossDestroyed()},
        {"start", Start()},
        {"game_over", GameOver()},
        {"clear", Clear()},
    };
    for (Effect &effect : effects) {
        const EffectLevel *level = FindEffectLevel(effect.name);
        if (level == nullptr) {
            throw std::logic_error("the mix has no level for " + effect.name);
        }
        NormaliseLoudness(effect.signal, LoudnessFigure::ShortTermMax,
                          MusicLoudness + level->overMusic);
    }
    return effects;
}
