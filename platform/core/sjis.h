// Shift-JIS byte strings as the game writes them: where characters start and
// end, and which Unicode character a code stands for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iconv.h>

namespace kit {

// A byte from 0x81 to 0x9F or from 0xE0 to 0xFC starts a two-byte character.
bool IsSjisLeadByte(uint8_t byte);

// One character of a string: its code (the byte, or lead << 8 | trail) and how
// many bytes it takes; 0 bytes at the terminating NUL.
struct SjisChar {
    uint16_t code;
    int32_t length;
};

// The character at text. A lead byte without a valid trail byte after it (at
// the end of the string, say) stands alone as a one-byte code, so the NUL is
// never stepped over.
SjisChar NextSjisChar(const char *text);

// The length of text without a lead byte left dangling at its end, as a string
// cut short in the middle of a two-byte character has.
size_t SjisWholeCharsLength(const char *text);

// An iconv converter from Shift-JIS (code page 932) to the encoding; (iconv_t)
// -1 when there is none.
iconv_t OpenSjisConverter(const char *toEncoding);

// Shift-JIS (code page 932) codes to Unicode through iconv.
class SjisDecoder {
  public:
    SjisDecoder() = default;
    SjisDecoder(const SjisDecoder &) = delete;
    SjisDecoder &operator=(const SjisDecoder &) = delete;
    ~SjisDecoder() { Close(); }

    bool Open();
    void Close();
    // The code point of a code from NextSjisChar; 0 when it stands for none.
    uint32_t Decode(uint16_t code);

  private:
    iconv_t converter = reinterpret_cast<iconv_t>(-1);
};

} // namespace kit
