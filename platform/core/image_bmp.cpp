// Windows BMP: SDL2 reads the file (palettes of 1, 4 and 8 bits, RLE4 and
// RLE8, 16-bit with or without bit fields, 24 and 32 bits, either row order)
// and its pixels are widened here to back buffer pixels.
#include "core/picture.h"

#include <SDL.h>

namespace {

uint32_t ReadLittle32(const uint8_t *bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

uint16_t ReadLittle16(const uint8_t *bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The size the headers claim, read before anything is allocated. Bottom-up
// files have a positive height, top-down ones a negative one.
bool ReadClaimedSize(const std::vector<uint8_t> &file, int64_t &width, int64_t &height) {
    constexpr size_t FileHeaderBytes = 14;
    if (file.size() < FileHeaderBytes + 4) {
        return false;
    }
    const uint32_t infoBytes = ReadLittle32(&file[FileHeaderBytes]);
    const uint8_t *info = &file[FileHeaderBytes + 4];
    if (infoBytes == 12 && file.size() >= FileHeaderBytes + 12) {
        width = ReadLittle16(info);
        height = ReadLittle16(info + 2);
        return true;
    }
    if (infoBytes >= 40 && file.size() >= FileHeaderBytes + 40) {
        width = static_cast<int32_t>(ReadLittle32(info));
        height = static_cast<int32_t>(ReadLittle32(info + 4));
        height = height < 0 ? -height : height;
        return true;
    }
    return false;
}

// Widens a component of the given bits to 8 so that its largest value gives
// 255 (SDL's own conversion loses the low bit of full 6-bit green).
uint32_t Widen(uint32_t value, uint32_t bits) {
    if (bits == 0) {
        return 0;
    }
    const uint32_t largest = (1u << bits) - 1;
    return (value * 255 + largest / 2) / largest;
}

uint32_t PaletteColour(const SDL_Palette *palette, uint32_t index) {
    if (palette == nullptr || index >= static_cast<uint32_t>(palette->ncolors)) {
        return 0;
    }
    const SDL_Color &colour = palette->colors[index];
    return uint32_t{colour.r} << 16 | uint32_t{colour.g} << 8 | colour.b;
}

uint32_t PixelAt(const SDL_PixelFormat &format, const uint8_t *row, int32_t x) {
    // SDL widens 1- and 4-bit palettes to a byte a pixel.
    if (SDL_ISPIXELFORMAT_INDEXED(format.format)) {
        return PaletteColour(format.palette, row[x]);
    }
    uint32_t value = 0;
    const uint8_t *bytes = row + x * format.BytesPerPixel;
    for (int32_t i = 0; i < format.BytesPerPixel; ++i) {
        value |= uint32_t{bytes[i]} << (8 * i);
    }
    // Any alpha the file carries is ignored: pictures are opaque.
    return Widen((value & format.Rmask) >> format.Rshift, 8u - format.Rloss) << 16 |
           Widen((value & format.Gmask) >> format.Gshift, 8u - format.Gloss) << 8 |
           Widen((value & format.Bmask) >> format.Bshift, 8u - format.Bloss);
}

bool CopyPixels(SDL_Surface *surface, kit::Picture &picture) {
    const SDL_PixelFormat &format = *surface->format;
    if (SDL_ISPIXELFORMAT_INDEXED(format.format) && format.BitsPerPixel != 8) {
        SDL_SetError("palette of %d bits a pixel", format.BitsPerPixel);
        return false;
    }
    if (SDL_LockSurface(surface) != 0) {
        return false;
    }
    picture.width = surface->w;
    picture.height = surface->h;
    picture.pixels.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    uint32_t *out = picture.pixels.data();
    const auto *row = static_cast<const uint8_t *>(surface->pixels);
    for (int32_t y = 0; y < surface->h; ++y, row += surface->pitch) {
        for (int32_t x = 0; x < surface->w; ++x) {
            *out++ = PixelAt(format, row, x);
        }
    }
    SDL_UnlockSurface(surface);
    return true;
}

} // namespace

bool kit::DecodeBmp(const std::vector<uint8_t> &file, Picture &picture, std::string &reason) {
    int64_t width = 0, height = 0;
    if (!ReadClaimedSize(file, width, height)) {
        reason = "BMP header cut short or of an unknown kind";
        return false;
    }
    if (!IsPictureSizeAcceptable(width, height)) {
        reason =
            "BMP size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
        return false;
    }
    SDL_RWops *stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface *loaded = stream != nullptr ? SDL_LoadBMP_RW(stream, 1) : nullptr;
    if (loaded == nullptr) {
        reason = SDL_GetError();
        return false;
    }
    const bool copied = CopyPixels(loaded, picture);
    SDL_FreeSurface(loaded);
    if (!copied) {
        reason = SDL_GetError();
    }
    return copied;
}
