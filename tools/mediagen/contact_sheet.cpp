/*
 * Lays out labelled pictures on a grey sheet of fixed width, in rows of columns whose items wrap
 * like words. The same layout code runs twice: once without a sheet to learn the height, then
 * again to draw. Both passes must therefore place items identically, or drawing would leave the
 * canvas.
 */
#include "contact_sheet.h"

#include "label_font.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t Zoom = 3;
constexpr int32_t LabelScale = 2;
constexpr int32_t Margin = 24;
constexpr int32_t Gap = 24;
constexpr int32_t SheetWidth = 1896;
constexpr int32_t LabelLine = GlyphHeight * LabelScale + 4;
constexpr int32_t LabelBlock = 2 * LabelLine + 4;
constexpr Rgb Grey{128, 128, 128};
constexpr Rgb NameColour{255, 255, 255};
constexpr Rgb FormatColour{32, 32, 40};

// A picture with its two label lines, drawn at a whole-number zoom.
struct Item {
    std::string name;
    std::string detail;
    // Not owned: points into the caller's file list or at the play field, so both must outlive the
    // item.
    const Canvas *picture;
    int32_t zoom;
};

// The widest of picture and labels, so a long label on a small sprite does not run into its
// neighbour.
int32_t ItemWidth(const Item &item) {
    return std::max({item.picture->width * item.zoom, LabelWidth(item.name, LabelScale),
                     LabelWidth(item.detail, LabelScale)});
}

int32_t ItemHeight(const Item &item) {
    return LabelBlock + item.picture->height * item.zoom;
}

// An unknown name yields the first file's picture, labelled "missing", so files must not be empty.
// PlayField uses only the picture, so there a wrong name shows up as a wrong sprite with no label
// to tell.
Item FileItem(const std::vector<MediaFile> &files, const char *name) {
    for (const MediaFile &file : files) {
        if (file.name == name) {
            std::string detail = file.format + " " + std::to_string(file.picture.width) + "x" +
                                 std::to_string(file.picture.height);
            return {file.name, detail, &file.picture, Zoom};
        }
    }
    return {name, "missing", &files.front().picture, Zoom};
}

void DrawItem(Canvas &sheet, const Item &item, int32_t left, int32_t top) {
    DrawLabel(sheet, left, top, item.name, LabelScale, NameColour);
    DrawLabel(sheet, left, top + LabelLine, item.detail, LabelScale, FormatColour);
    const Canvas &picture = *item.picture;
    for (int32_t y = 0; y < picture.height * item.zoom; ++y) {
        for (int32_t x = 0; x < picture.width * item.zoom; ++x) {
            // Whole-number division repeats pixels: at zoom 3, sheet columns 0 to 2 all read
            // picture column 0.
            sheet.At(left + x, top + LabelBlock + y) = picture.At(x / item.zoom, y / item.zoom);
        }
    }
}

// Places items left to right within a column, wrapping to new lines; draws
// them when the sheet is given. Returns the height used.
int32_t Flow(Canvas *sheet, const std::vector<Item> &items, int32_t left, int32_t top,
             int32_t width) {
    int32_t x = left, y = top, lineHeight = 0;
    for (const Item &item : items) {
        // The first item on a line is placed even when wider than the column, so no empty line is
        // left above it. Three items of 600 with two gaps of 24 take 1848, exactly a full column,
        // and stay on one line.
        if (x > left && x + ItemWidth(item) > left + width) {
            x = left;
            y += lineHeight + Gap;
            lineHeight = 0;
        }
        if (sheet != nullptr) {
            DrawItem(*sheet, item, x, y);
        }
        x += ItemWidth(item) + Gap;
        lineHeight = std::max(lineHeight, ItemHeight(item));
    }
    // The last line adds no gap below it, and an empty list returns 0.
    return y + lineHeight - top;
}

// A moment of play at 1x: the boss overhead, both enemy kinds, shots, the fighter.
Canvas PlayField(const std::vector<MediaFile> &files) {
    Canvas field = MakeCanvas(440, 360);
    auto put = [&](const char *name, int32_t x, int32_t y) {
        Stamp(field, *FileItem(files, name).picture, x, y);
    };
    put("nalto04.jpg", 120, 0);
    put("nalto00.bmp", 40, 60);
    put("nalto00.bmp", 360, 90);
    put("nalto01.bmp", 60, 170);
    put("nalto01.bmp", 330, 200);
    // Five copies 34 apart, from x = 150 to 286, alternating between y = 200 and 214.
    for (int32_t i = 0; i < 5; ++i) {
        put("nalto02.bmp", 150 + i * 34, 200 + (i % 2) * 14);
    }
    put("nalto02.bmp", 72, 212);
    put("varnoki03.bmp", 212, 230);
    put("varnoki03.bmp", 212, 270);
    put("varnoki00.bmp", 200, 305);
    put("varnoki02.bmp", 100, 300);
    put("varnoki01.bmp", 300, 300);
    return field;
}

} // namespace

Canvas MakeContactSheet(const std::vector<MediaFile> &files) {
    Canvas field = PlayField(files);
    auto items = [&](std::initializer_list<const char *> names) {
        std::vector<Item> list;
        for (const char *name : names) {
            list.push_back(FileItem(files, name));
        }
        return list;
    };
    // Rows of columns: the title; the boss, broken boss and enemy figure; the
    // player figure, the play field at 1x, and the sprites.
    struct Column {
        std::vector<Item> items;
        int32_t width;
    };
    // Assumes a figure 200 pixels wide, so 600 on the sheet. With inner at 1848 and the field at
    // 440, the last column of the third row gets 1848 - 600 - 440 - 48 = 760.
    const int32_t figureWidth = 200 * Zoom;
    const int32_t inner = SheetWidth - 2 * Margin;
    std::vector<std::vector<Column>> rows = {
        {{items({"title.jpg"}), inner}},
        {{items({"nalto04.jpg", "nalto04_break.jpg", "nalto03.jpg"}), inner}},
        {{items({"varnoki04.jpg"}), figureWidth},
         {{{"in play", "at 1x", &field, 1}}, field.width},
         {items({"varnoki00.bmp", "varnoki01.bmp", "varnoki02.bmp", "varnoki03.bmp", "nalto02.bmp",
                 "nalto00.bmp", "nalto01.bmp"}),
          inner - figureWidth - field.width - 2 * Gap}},
    };
    // A row is as tall as its tallest column. The gap added after the last row is taken off again
    // and the bottom margin put in its place.
    auto layOut = [&](Canvas *sheet) {
        int32_t y = Margin;
        for (const std::vector<Column> &row : rows) {
            int32_t x = Margin, rowHeight = 0;
            for (const Column &column : row) {
                rowHeight = std::max(rowHeight, Flow(sheet, column.items, x, y, column.width));
                x += column.width + Gap;
            }
            y += rowHeight + Gap;
        }
        return y - Gap + Margin;
    };
    Canvas sheet = MakeCanvas(SheetWidth, layOut(nullptr));
    std::fill(sheet.pixels.begin(), sheet.pixels.end(), Grey);
    layOut(&sheet);
    return sheet;
}
