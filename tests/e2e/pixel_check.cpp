// e2e_pixels: checks a screenshot of the game's window against what must be
// there. Pictures are the game's own media, converted to PNG by another
// decoder, so a picture pixel may differ from the game's by a little and a
// near-black one may be drawn or keyed out: those are not compared.
//
//   match SHOT PICTURE@X,Y... [--within X1,Y1,X2,Y2] [--ignore X1,Y1,X2,Y2]
//       the pictures drawn in that order, later ones on top, are what SHOT shows
//   find-x SHOT PICTURE Y X0 X1 [--within ...]   prints the x in X0..X1 where
//   find-y SHOT PICTURE X Y0 Y1 [--within ...]   PICTURE stands, or fails
//   fill SHOT X1,Y1,X2,Y2 R,G,B    every pixel of the rectangle has that colour
//   count SHOT X1,Y1,X2,Y2 R,G,B   prints how many pixels have that colour
//   same SHOT1 SHOT2 [X1,Y1,X2,Y2] the two shots are identical there
//
// Rectangles include X1, Y1 and exclude X2, Y2. Exit status 0: the check
// holds; 1: it does not (with the reason on standard error); 2: bad usage;
// 3: a file cannot be read.
#include "png_image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A picture pixel this dark may be the game's transparent black.
constexpr int32_t DarkestCompared = 24;
// Two decoders of the same JPEG differ by a few steps at most.
constexpr int32_t ChannelTolerance = 24;
// Share of compared pixels that must agree, per mille, and the fewest pixels
// that make a comparison mean anything.
constexpr int32_t RequiredPerMille = 970;
constexpr int32_t FewestCompared = 40;

struct Rect {
    int32_t x1 = -100000;
    int32_t y1 = -100000;
    int32_t x2 = 100000;
    int32_t y2 = 100000;

    bool Contains(int32_t x, int32_t y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

struct Placed {
    RgbImage picture;
    int32_t x = 0;
    int32_t y = 0;
};

struct Tally {
    int32_t compared = 0;
    int32_t agreeing = 0;

    bool Holds() const {
        return compared >= FewestCompared && agreeing * 1000 >= compared * RequiredPerMille;
    }
};

[[noreturn]] void Usage(const char *reason) {
    std::fprintf(stderr, "e2e_pixels: %s (see the head of pixel_check.cpp)\n", reason);
    std::exit(2);
}

std::vector<int32_t> Numbers(const std::string &text, size_t count) {
    std::vector<int32_t> numbers;
    const char *cursor = text.c_str();
    while (*cursor != '\0') {
        char *end = nullptr;
        numbers.push_back(static_cast<int32_t>(std::strtol(cursor, &end, 10)));
        if (end == cursor || (*end != ',' && *end != '\0')) {
            Usage(("not a list of numbers: " + text).c_str());
        }
        cursor = *end == ',' ? end + 1 : end;
    }
    if (numbers.size() != count) {
        Usage(("wrong count of numbers: " + text).c_str());
    }
    return numbers;
}

Rect ParseRect(const std::string &text) {
    const std::vector<int32_t> n = Numbers(text, 4);
    return {n[0], n[1], n[2], n[3]};
}

Rgb ParseColour(const std::string &text) {
    const std::vector<int32_t> n = Numbers(text, 3);
    return {n[0], n[1], n[2]};
}

int32_t ParseNumber(const std::string &text) {
    return Numbers(text, 1)[0];
}

RgbImage Load(const std::string &path) {
    RgbImage image;
    if (!ReadPng(path, image)) {
        std::exit(3);
    }
    return image;
}

bool IsDark(Rgb c) {
    return c.red <= DarkestCompared && c.green <= DarkestCompared && c.blue <= DarkestCompared;
}

bool Near(Rgb a, Rgb b) {
    return std::abs(a.red - b.red) <= ChannelTolerance &&
           std::abs(a.green - b.green) <= ChannelTolerance &&
           std::abs(a.blue - b.blue) <= ChannelTolerance;
}

bool Equal(Rgb a, Rgb b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Compares the topmost picture at every screen pixel it covers inside
// `within` and outside every rectangle of `ignored`.
Tally Compare(const RgbImage &shot, const std::vector<Placed> &pictures, const Rect &within,
              const std::vector<Rect> &ignored) {
    Rect area{shot.width, shot.height, 0, 0};
    for (const Placed &placed : pictures) {
        area.x1 = std::min(area.x1, std::max(placed.x, 0));
        area.y1 = std::min(area.y1, std::max(placed.y, 0));
        area.x2 = std::max(area.x2, std::min(placed.x + placed.picture.width, shot.width));
        area.y2 = std::max(area.y2, std::min(placed.y + placed.picture.height, shot.height));
    }
    Tally tally;
    for (int32_t y = area.y1; y < area.y2; ++y) {
        for (int32_t x = area.x1; x < area.x2; ++x) {
            if (!within.Contains(x, y)) {
                continue;
            }
            bool skip = false;
            for (const Rect &rect : ignored) {
                skip = skip || rect.Contains(x, y);
            }
            const Placed *top = nullptr;
            for (const Placed &placed : pictures) {
                if (placed.picture.Contains(x - placed.x, y - placed.y) &&
                    !Equal(placed.picture.At(x - placed.x, y - placed.y), {0, 0, 0})) {
                    top = &placed;
                }
            }
            if (skip || top == nullptr) {
                continue;
            }
            const Rgb expected = top->picture.At(x - top->x, y - top->y);
            if (IsDark(expected)) {
                continue;
            }
            ++tally.compared;
            tally.agreeing += Near(shot.At(x, y), expected) ? 1 : 0;
        }
    }
    return tally;
}

struct Options {
    Rect within;
    std::vector<Rect> ignored;
};

// Splits off --within and --ignore; returns the plain arguments.
std::vector<std::string> Split(int argc, char **argv, Options &options) {
    std::vector<std::string> plain;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--within" || arg == "--ignore") && i + 1 < argc) {
            const Rect rect = ParseRect(argv[++i]);
            if (arg == "--within") {
                options.within = rect;
            } else {
                options.ignored.push_back(rect);
            }
        } else {
            plain.push_back(arg);
        }
    }
    return plain;
}

int Match(const std::vector<std::string> &args, const Options &options) {
    if (args.size() < 2) {
        Usage("match SHOT PICTURE@X,Y...");
    }
    const RgbImage shot = Load(args[0]);
    std::vector<Placed> pictures;
    for (size_t i = 1; i < args.size(); ++i) {
        const size_t at = args[i].rfind('@');
        if (at == std::string::npos) {
            Usage(("no @X,Y: " + args[i]).c_str());
        }
        const std::vector<int32_t> place = Numbers(args[i].substr(at + 1), 2);
        pictures.push_back({Load(args[i].substr(0, at)), place[0], place[1]});
    }
    const Tally tally = Compare(shot, pictures, options.within, options.ignored);
    if (!tally.Holds()) {
        std::fprintf(stderr, "only %d of %d picture pixels agree\n", tally.agreeing,
                     tally.compared);
        return 1;
    }
    return 0;
}

// Slides the picture along one axis and reports the best place.
int Find(const std::vector<std::string> &args, const Options &options, bool alongX) {
    if (args.size() != 5) {
        Usage(alongX ? "find-x SHOT PICTURE Y X0 X1" : "find-y SHOT PICTURE X Y0 Y1");
    }
    const RgbImage shot = Load(args[0]);
    Placed placed{Load(args[1]), 0, 0};
    const int32_t fixed = ParseNumber(args[2]);
    const int32_t first = ParseNumber(args[3]);
    const int32_t last = ParseNumber(args[4]);
    Tally best;
    int32_t bestAt = first;
    for (int32_t at = first; at <= last; ++at) {
        placed.x = alongX ? at : fixed;
        placed.y = alongX ? fixed : at;
        const Tally tally = Compare(shot, {placed}, options.within, options.ignored);
        if (tally.compared < FewestCompared) {
            continue;
        }
        if (static_cast<int64_t>(tally.agreeing) * std::max(best.compared, 1) >
            static_cast<int64_t>(best.agreeing) * std::max(tally.compared, 1)) {
            best = tally;
            bestAt = at;
        }
    }
    if (!best.Holds()) {
        std::fprintf(stderr, "%s not found: at best %d of %d pixels agree at %d\n", args[1].c_str(),
                     best.agreeing, best.compared, bestAt);
        return 1;
    }
    std::printf("%d\n", bestAt);
    return 0;
}

int32_t CountColour(const RgbImage &shot, const Rect &rect, Rgb colour, Rgb *firstOther,
                    int32_t *otherX, int32_t *otherY) {
    int32_t count = 0;
    bool sawOther = false;
    for (int32_t y = rect.y1; y < rect.y2; ++y) {
        for (int32_t x = rect.x1; x < rect.x2; ++x) {
            if (!shot.Contains(x, y)) {
                continue;
            }
            if (Equal(shot.At(x, y), colour)) {
                ++count;
            } else if (!sawOther) {
                sawOther = true;
                *firstOther = shot.At(x, y);
                *otherX = x;
                *otherY = y;
            }
        }
    }
    return count;
}

int Fill(const std::vector<std::string> &args, bool report) {
    if (args.size() != 3) {
        Usage(report ? "count SHOT X1,Y1,X2,Y2 R,G,B" : "fill SHOT X1,Y1,X2,Y2 R,G,B");
    }
    const RgbImage shot = Load(args[0]);
    const Rect rect = ParseRect(args[1]);
    Rgb other{};
    int32_t x = 0;
    int32_t y = 0;
    const int32_t count = CountColour(shot, rect, ParseColour(args[2]), &other, &x, &y);
    if (report) {
        std::printf("%d\n", count);
        return 0;
    }
    if (count != (rect.x2 - rect.x1) * (rect.y2 - rect.y1)) {
        std::fprintf(stderr, "%s: (%d,%d) is %d,%d,%d, not %s\n", args[1].c_str(), x, y, other.red,
                     other.green, other.blue, args[2].c_str());
        return 1;
    }
    return 0;
}

int Same(const std::vector<std::string> &args) {
    if (args.size() != 2 && args.size() != 3) {
        Usage("same SHOT1 SHOT2 [X1,Y1,X2,Y2]");
    }
    const RgbImage first = Load(args[0]);
    const RgbImage second = Load(args[1]);
    if (first.width != second.width || first.height != second.height) {
        std::fprintf(stderr, "the shots differ in size\n");
        return 1;
    }
    const Rect rect = args.size() == 3 ? ParseRect(args[2]) : Rect{};
    int32_t differing = 0;
    for (int32_t y = 0; y < first.height; ++y) {
        for (int32_t x = 0; x < first.width; ++x) {
            if (rect.Contains(x, y) && !Equal(first.At(x, y), second.At(x, y))) {
                ++differing;
            }
        }
    }
    if (differing != 0) {
        std::fprintf(stderr, "%d pixels differ\n", differing);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        Usage("no command");
    }
    const std::string command = argv[1];
    Options options;
    const std::vector<std::string> args = Split(argc, argv, options);
    if (command == "match") {
        return Match(args, options);
    }
    if (command == "find-x" || command == "find-y") {
        return Find(args, options, command == "find-x");
    }
    if (command == "fill" || command == "count") {
        return Fill(args, command == "count");
    }
    if (command == "same") {
        return Same(args);
    }
    Usage(("unknown command " + command).c_str());
}
