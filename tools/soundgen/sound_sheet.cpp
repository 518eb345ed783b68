/*
 * Draws one row for each sound file: its name, its figures and its waveform. MakeSoundSheet sizes
 * the canvas from the number of files, paints the background, and then moves down by one row
 * height per file. Labels and waves are painted over what is already there, so the background has
 * to come first. The figures and samples come from the decoded sound kept in each SoundFile;
 * nothing is measured again here.
 */
#include "sound_sheet.h"

#include "label_font.h"
#include "mix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t Margin = 24;
constexpr int32_t WaveWidth = 1200;
constexpr int32_t WaveHeight = 80;
constexpr int32_t LabelScale = 2;
constexpr int32_t LabelLine = GlyphHeight * LabelScale + 6;
// A label line, the wave and a gap of 20 pixels before the next row.
constexpr int32_t RowHeight = LabelLine + WaveHeight + 20;
// Effects share one time scale, so that their lengths compare at a glance;
// each music loop fills the width.
constexpr double EffectSecondsAcross = 2.0;

constexpr Rgb Background{24, 26, 40};
constexpr Rgb Axis{70, 74, 100};
constexpr Rgb EffectWave{120, 230, 255};
constexpr Rgb MusicWave{255, 200, 90};
constexpr Rgb LimitLine{200, 60, 60};
constexpr Rgb NameColour{255, 255, 255};
constexpr Rgb DetailColour{170, 176, 200};

// Right and bottom edges are exclusive, and nothing is clipped here: callers keep the rectangle
// inside the canvas.
void FillRect(Canvas &canvas, int32_t left, int32_t top, int32_t width, int32_t height,
              Rgb colour) {
    for (int32_t y = top; y < top + height; ++y) {
        for (int32_t x = left; x < left + width; ++x) {
            canvas.At(x, y) = colour;
        }
    }
}

// Music by its integrated loudness and range, an effect by its loudest
// short-term loudness and where that sits against the music.
std::string Detail(const SoundFile &file) {
    const Loudness &loudness = file.loudness;
    const double seconds = static_cast<double>(file.decoded.size()) / SampleRate;
    char text[112];
    if (IsMusic(file)) {
        std::snprintf(text, sizeof text,
                      "%.2f s   integrated %.1f lufs   range %.1f lu   true peak %.1f dbtp",
                      seconds, loudness.integrated, loudness.range, loudness.truePeak);
    } else {
        // A reading of -45 LUFS against music at -24 gives -21, printed as "21.0 under music": the
        // word carries the sign.
        const double overMusic = loudness.shortTermMax - MusicLoudness;
        std::snprintf(text, sizeof text,
                      "%.2f s   short-term max %.1f lufs   %.1f %s music   true peak %.1f dbtp",
                      seconds, loudness.shortTermMax, std::fabs(overMusic),
                      overMusic < 0 ? "under" : "over", loudness.truePeak);
    }
    return text;
}

// The lowest and highest sample of each column, drawn as a vertical stroke;
// the red lines mark the highest true peak allowed.
void DrawWave(Canvas &canvas, int32_t top, const SoundFile &file, bool isMusic) {
    const int32_t middle = top + WaveHeight / 2;
    // One pixel less than half the height, so full scale, 39 rows either way from the middle,
    // stays within the 80 rows of the wave.
    const int32_t half = WaveHeight / 2 - 1;
    const int32_t limit =
        static_cast<int32_t>(std::lround(half * std::pow(10, HighestTruePeak / 20)));
    // Axis and limit lines go down first, so the wave covers them wherever it reaches them.
    FillRect(canvas, Margin, middle, WaveWidth, 1, Axis);
    FillRect(canvas, Margin, middle - limit, WaveWidth, 1, LimitLine);
    FillRect(canvas, Margin, middle + limit, WaveWidth, 1, LimitLine);
    // At 44.1 kHz an effect's column spans 73.5 samples, and only its first two seconds fit
    // across.
    const double samplesAcross =
        isMusic ? static_cast<double>(file.decoded.size()) : EffectSecondsAcross * SampleRate;
    for (int32_t column = 0; column < WaveWidth; ++column) {
        const size_t from = static_cast<size_t>(samplesAcross * column / WaveWidth);
        // Both bounds are cut to whole samples by the same formula, so one column ends where the
        // next begins and no sample is skipped or drawn twice.
        const size_t to = std::min(file.decoded.size(),
                                   static_cast<size_t>(samplesAcross * (column + 1) / WaveWidth));
        // Past the end of a short effect only the axis and the limit lines remain; an empty range
        // would also give minmax_element nothing to point at.
        if (from >= to) {
            continue;
        }
        const auto [low, high] = std::minmax_element(file.decoded.begin() + static_cast<long>(from),
                                                     file.decoded.begin() + static_cast<long>(to));
        // Rows count downwards, so the highest sample gives the top of the stroke. With 0.5 and
        // -0.25 it runs from 20 above the middle to 10 below, 31 pixels; the added one keeps a
        // flat column visible.
        const int32_t y1 = middle - static_cast<int32_t>(std::lround(*high * half));
        const int32_t y2 = middle - static_cast<int32_t>(std::lround(*low * half));
        FillRect(canvas, Margin + column, y1, 1, y2 - y1 + 1, isMusic ? MusicWave : EffectWave);
    }
}

} // namespace

Canvas MakeSoundSheet(const std::vector<SoundFile> &files) {
    Canvas sheet = MakeCanvas(WaveWidth + 2 * Margin,
                              2 * Margin + RowHeight * static_cast<int32_t>(files.size()));
    FillRect(sheet, 0, 0, sheet.width, sheet.height, Background);
    int32_t top = Margin;
    for (const SoundFile &file : files) {
        DrawLabel(sheet, Margin, top, file.name, LabelScale, NameColour);
        // The details start at a fixed offset, so they line up from row to row whatever the length
        // of the name.
        DrawLabel(sheet, Margin + 260, top, Detail(file), LabelScale, DetailColour);
        DrawWave(sheet, top + LabelLine, file, IsMusic(file));
        top += RowHeight;
    }
    return sheet;
}
