#include <gtest/gtest.h>

#include <cstdint>

#include "engine/util/GbkTables.h"

namespace {

// A GBK code as written (first byte, second byte), packed as the tables index it.
constexpr uint16_t packed(uint8_t first, uint8_t second) { return static_cast<uint16_t>(first | (second << 8)); }

const Engine::CodePageTable& toUtf16() { return Engine::Tab_GBK_To_UTF16::m_aCharTable_GBK_To_UTF16(); }
const Engine::CodePageTable& toGbk() { return Engine::Tab_UTF16_To_GBK::m_aCharTable_UTF16_To_GBK(); }

}  // namespace

TEST(GbkTables, KnownCharactersBothWays) {
    struct Case {
        const char* what;
        uint8_t first, second;
        uint16_t unit;
    } cases[] = {
        {"中", 0xD6, 0xD0, 0x4E2D}, {"文", 0xCE, 0xC4, 0x6587}, {"、", 0xA1, 0xA2, 0x3001},
        {"丂 (GBK extension)", 0x81, 0x40, 0x4E02}, {"middle dot", 0xA1, 0xA4, 0x00B7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toUtf16()[packed(c.first, c.second)], c.unit) << c.what;
        EXPECT_EQ(toGbk()[c.unit], packed(c.first, c.second)) << c.what;
    }
}

TEST(GbkTables, SingleBytesIgnoreTheSecondByte) {
    for (unsigned second : {0x00u, 0x41u, 0xD0u, 0xFFu}) {
        EXPECT_EQ(toUtf16()[packed('A', second)], 'A');
        EXPECT_EQ(toUtf16()[packed(0x00, second)], 0x0000);
        EXPECT_EQ(toUtf16()[packed(0x7F, second)], 0x007F);
        // The two exceptions of the Windows code page.
        EXPECT_EQ(toUtf16()[packed(0x80, second)], 0x20AC);
        EXPECT_EQ(toUtf16()[packed(0xFF, second)], 0xF8F5);
    }
    for (uint16_t u = 0; u < 0x80; ++u) EXPECT_EQ(toGbk()[u], u);
    EXPECT_EQ(toGbk()[0x20AC], 0x0080);
    EXPECT_EQ(toGbk()[0xF8F5], 0x00FF);
}

TEST(GbkTables, UnmappedEntriesHoldQuestionMark) {
    EXPECT_EQ(toUtf16()[packed(0x81, 0x7F)], 63);  // 0x7F is never a second byte
    EXPECT_EQ(toUtf16()[packed(0x81, 0x20)], 63);
    EXPECT_EQ(toUtf16()[packed(0xA1, 0xFF)], 63);
    EXPECT_EQ(toGbk()[0x0E01], 63);  // Thai: not in the code page
    EXPECT_EQ(toGbk()[0xD800], 63);  // half of a surrogate pair
    EXPECT_EQ(toGbk()[0xDFFF], 63);
}

// The tables must agree: every mapped double-byte code comes back from its
// code unit. This catches a table built in the wrong byte order or shifted.
TEST(GbkTables, DoubleByteCodesRoundTrip) {
    int mapped = 0, mismatched = 0;
    for (unsigned first = 0x81; first <= 0xFE; ++first) {
        for (unsigned second = 0x40; second <= 0xFE; ++second) {
            uint16_t code = packed(static_cast<uint8_t>(first), static_cast<uint8_t>(second));
            uint16_t unit = toUtf16()[code];
            if (unit == 63) continue;
            ++mapped;
            if (toGbk()[unit] != code) ++mismatched;
        }
    }
    EXPECT_GT(mapped, 21000);  // GBK holds 21,886 double-byte characters
    EXPECT_EQ(mismatched, 0);
}
