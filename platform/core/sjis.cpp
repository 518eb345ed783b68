// Shift-JIS character boundaries and decoding.
#include "core/sjis.h"

namespace {

// Splits Shift-JIS strings by byte ranges alone and converts single codes to Unicode through
// iconv. NextSjisChar returns the code and the length to step by, and SjisDecoder::Decode splits
// such a code into bytes again. NoConverter also marks a closed decoder, which still decodes codes
// below 0x80 but gives 0 for the rest.
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// Trail bytes overlap ASCII, 0x5C for one, so characters are only told apart by walking from a
// character's start.
bool IsSjisTrailByte(uint8_t byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

} // namespace

bool kit::IsSjisLeadByte(uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

kit::SjisChar kit::NextSjisChar(const char *text) {
    const auto lead = static_cast<uint8_t>(text[0]);
    if (lead == 0) {
        return {0, 0};
    }
    if (IsSjisLeadByte(lead)) {
        // The NUL is not a trail byte, so text[1] is still inside the string.
        const auto trail = static_cast<uint8_t>(text[1]);
        if (IsSjisTrailByte(trail)) {
            // Bytes 0x82 0xA0 give code 0x82A0 and length 2.
            return {static_cast<uint16_t>(lead << 8 | trail), 2};
        }
    }
    return {lead, 1};
}

size_t kit::SjisWholeCharsLength(const char *text) {
    size_t at = 0;
    for (SjisChar c = NextSjisChar(text); c.length != 0; c = NextSjisChar(text + at)) {
        // Only a lead byte right before the NUL is cut off; one followed by an invalid trail byte
        // still counts as a character.
        if (c.length == 1 && IsSjisLeadByte(static_cast<uint8_t>(c.code)) && text[at + 1] == '\0') {
            return at;
        }
        at += static_cast<size_t>(c.length);
    }
    return at;
}

iconv_t kit::OpenSjisConverter(const char *toEncoding) {
    const iconv_t cp932 = iconv_open(toEncoding, "CP932");
    // The browser build's C library knows plain Shift-JIS only, which reads
    // every character the game writes the same way.
    return cp932 != NoConverter ? cp932 : iconv_open(toEncoding, "SHIFT_JIS");
}

bool kit::SjisDecoder::Open() {
    // Lets Open be called again without leaking the earlier converter.
    Close();
    converter = OpenSjisConverter("UTF-32LE");
    return converter != NoConverter;
}

void kit::SjisDecoder::Close() {
    if (converter != NoConverter) {
        iconv_close(converter);
        converter = NoConverter;
    }
}

uint32_t kit::SjisDecoder::Decode(uint16_t code) {
    if (code < 0x80) {
        return code;
    }
    if (converter == NoConverter) {
        return 0;
    }
    char in[2];
    size_t inLeft = 0;
    if (code > 0xFF) {
        in[inLeft++] = static_cast<char>(code >> 8);
    }
    in[inLeft++] = static_cast<char>(code & 0xFF);
    unsigned char out[4];
    char *inAt = in;
    char *outAt = reinterpret_cast<char *>(out);
    size_t outLeft = sizeof out;
    // Reset the shift state, then convert exactly one character.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // One character fills all four bytes of out, so anything left over in either buffer counts as
    // failure.
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0 || outLeft != 0) {
        return 0;
    }
    return static_cast<uint32_t>(out[0]) | static_cast<uint32_t>(out[1]) << 8 |
           static_cast<uint32_t>(out[2]) << 16 | static_cast<uint32_t>(out[3]) << 24;
}
