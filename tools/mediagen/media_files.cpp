/*
 * Pairs drawn pictures with their encoded file bytes, in the list that DrawMediaFiles returns.
 * Each of three local helpers fixes one family of encodings and keeps the drawing beside the
 * bytes. The palette helper encodes from the indices, while the true-colour helper first turns the
 * sprite into a canvas.
 */
#include "media_files.h"

#include "bmp_encoder.h"
#include "jpeg_encoder.h"
#include "pictures.h"

namespace {

constexpr int32_t JpegQuality = 95;

MediaFile Jpeg(const char *name, Canvas picture) {
    // Encode before the return moves the canvas away. The stored picture is the drawing itself,
    // without JPEG losses.
    std::vector<uint8_t> bytes = EncodeJpeg(picture, JpegQuality);
    return {name, "jpeg", std::move(picture), std::move(bytes)};
}

MediaFile TrueColour(const char *name, const IndexedPicture &sprite, int32_t bits) {
    Canvas picture = ToCanvas(sprite);
    std::vector<uint8_t> bytes = EncodeTrueColourBmp(picture, bits);
    return {name, bits == 24 ? "bmp 24-bit" : "bmp 32-bit", std::move(picture), std::move(bytes)};
}

MediaFile Palette(const char *name, const IndexedPicture &sprite, PaletteBmp kind) {
    // The label must follow kind, since the bytes are encoded separately from it. An RLE4 sprite
    // can use at most 16 colours, the transparent one included.
    const char *format = kind == PaletteBmp::Plain8 ? "bmp 8-bit"
                         : kind == PaletteBmp::Rle8 ? "bmp rle8"
                                                    : "bmp rle4";
    return {name, format, ToCanvas(sprite), EncodePaletteBmp(sprite, kind)};
}

} // namespace

std::vector<MediaFile> DrawMediaFiles() {
    std::vector<MediaFile> files;
    files.push_back(Jpeg("title.jpg", TitleLettering()));
    files.push_back(Jpeg("nalto03.jpg", EnemyFigure()));
    files.push_back(Jpeg("varnoki04.jpg", PlayerFigure()));
    files.push_back(TrueColour("varnoki00.bmp", PlayerIdle(), 24));
    files.push_back(TrueColour("varnoki01.bmp", PlayerBankRight(), 32));
    files.push_back(Palette("varnoki02.bmp", PlayerBankLeft(), PaletteBmp::Rle8));
    files.push_back(Palette("varnoki03.bmp", PlayerShot(), PaletteBmp::Plain8));
    files.push_back(Palette("nalto02.bmp", EnemyShot(), PaletteBmp::Rle4));
    files.push_back(Palette("nalto00.bmp", EnemyA(), PaletteBmp::Rle4));
    files.push_back(Palette("nalto01.bmp", EnemyB(), PaletteBmp::Rle8));
    files.push_back(Jpeg("nalto04.jpg", Boss()));
    files.push_back(Jpeg("nalto04_break.jpg", BrokenBoss()));
    return files;
}
