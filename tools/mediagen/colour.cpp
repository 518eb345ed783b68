/*
 * Blends colours in integers with 256 as the whole: Lit turns light into a ramp position, RampAt
 * finds the stops on either side, and Mix blends them.
 */
#include "colour.h"

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

static uint8_t MixComponent(uint8_t a, uint8_t b, int32_t t) {
    return static_cast<uint8_t>((a * (256 - t) + b * t + 128) / 256);
}

Rgb Mix(Rgb a, Rgb b, int32_t t) {
    t = Clamp(t, 0, 256);
    return {MixComponent(a.r, b.r, t), MixComponent(a.g, b.g, t), MixComponent(a.b, b.b, t)};
}

Rgb RampAt(const Ramp &ramp, int32_t t) {
    int32_t spans = static_cast<int32_t>(ramp.size()) - 1;
    if (spans <= 0) {
        return ramp.front();
    }
    // With four stops, t = 128 gives scaled 384: span 1, weight 128, halfway between stops 1 and
    // 2.
    int32_t scaled = Clamp(t, 0, 256) * spans;
    int32_t span = scaled / 256;
    if (span >= spans) {
        return ramp.back();
    }
    return Mix(ramp[static_cast<size_t>(span)], ramp[static_cast<size_t>(span + 1)],
               scaled - span * 256);
}

Rgb Lit(const Ramp &ramp, int32_t light) {
    return RampAt(ramp, 128 + Clamp(light, -256, 256) / 2);
}
