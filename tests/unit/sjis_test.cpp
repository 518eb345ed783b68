// Shift-JIS strings: where characters start and end, and what they decode to.
#include "core/sjis.h"

#include <gtest/gtest.h>

#include <string>

TEST(Sjis, SplitsStringsIntoCharacters) {
    const struct {
        const char *text;
        uint16_t code;
        int32_t length;
    } cases[] = {
        {"", 0, 0},
        {"A", 'A', 1},
        {"\x83\x6E", 0x836E, 2}, // ハ
        {"\xE9\x40", 0xE940, 2}, // a lead byte from the upper range
        {"\xB1", 0xB1, 1},       // half-width katakana
        {"\x83", 0x83, 1},       // cut off by the end of the string
        {"\x81\x20", 0x81, 1},   // followed by a byte that cannot be a trail byte
        {"\xFD\x40", 0xFD, 1},   // not a lead byte
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const kit::SjisChar character = kit::NextSjisChar(c.text);
        EXPECT_EQ(character.code, c.code);
        EXPECT_EQ(character.length, c.length);
    }
}

TEST(Sjis, WholeCharsLengthDropsOnlyADanglingLeadByte) {
    EXPECT_EQ(kit::SjisWholeCharsLength("AB"), 2u);
    EXPECT_EQ(kit::SjisWholeCharsLength("A\x83\x6E"), 3u);
    EXPECT_EQ(kit::SjisWholeCharsLength("A\x83\x6E\x83"), 3u);
    // 0x83 here is the trail byte of the first character, not a lead byte.
    EXPECT_EQ(kit::SjisWholeCharsLength("\x83\x83"), 2u);
}

TEST(Sjis, DecodesCodePage932) {
    kit::SjisDecoder decoder;
    ASSERT_TRUE(decoder.Open());
    const struct {
        uint16_t code;
        uint32_t codePoint;
    } cases[] = {
        {'A', 'A'},       {0x836E, 0x30CF}, // ハ
        {0x8D58, 0x66F4},                   // 更
        {0x8140, 0x3000},                   // ideographic space
        {0x8740, 0x2460},                   // circled one, a Windows extension
        {0xB1, 0xFF71},                     // half-width ア
        {0x8540, 0},                        // unassigned
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(decoder.Decode(c.code), c.codePoint);
    }
    decoder.Close();
    EXPECT_EQ(decoder.Decode(0x836E), 0u) << "closed";
}
