/*
 * Exercises GZipUtil from both ends: text and bytes go through compression and back, and a stream
 * written by another tool is decoded to show that the format is the shared one. Failure cases
 * start from that same stream, cut, altered or extended, and check that the result is empty and
 * that the log gives the reason. Log captures are opened before the call under test, since the
 * reason is reported only there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/GZipUtil.h"
#include "platform/log.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// "Zelvrin gzip fixture\n" as written by the gzip tool (gzip -n -9).
const Bytes kToolFixture = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x8b, 0x4a, 0xcd, 0x29,
                            0x2b, 0xca, 0xcc, 0x53, 0x48, 0xaf, 0xca, 0x2c, 0x50, 0x48, 0xcb, 0xac, 0x28, 0x29,
                            0x2d, 0x4a, 0xe5, 0x02, 0x00, 0x7a, 0x01, 0xed, 0xb3, 0x15, 0x00, 0x00, 0x00};

// A linear congruential generator with a fixed seed, so each run gets the same bytes. Unsigned
// arithmetic wraps at 32 bits by definition, and the top byte is taken because the low bits of
// such a generator repeat after short periods. The result may hold any byte value, zeros included.
std::string noisyText(size_t n) {
    std::string s;
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

}  // namespace

TEST(GZipUtil, StringsSurviveTheRoundTrip) {
    const std::string cases[] = {
        "",
        "a",
        "中文 Zelvrin 🎮",
        std::string("nul\0inside", 10),
        std::string(100000, 'z'),  // inflates far past one 4096-byte chunk
        noisyText(20000),          // barely compressible
    };
    for (const auto& text : cases) {
        auto packed = GZipUtil::CompressString(text);
        ASSERT_TRUE(packed) << text.size();
        auto back = GZipUtil::DecompressString(*packed);
        ASSERT_TRUE(back) << text.size();
        EXPECT_EQ(*back, text);
    }
}

TEST(GZipUtil, SpeaksTheGzipFormatOfOtherTools) {
    auto plain = GZipUtil::Decompress(kToolFixture);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "Zelvrin gzip fixture\n");

    auto packed = GZipUtil::Compress(bytesOf("x"));
    ASSERT_TRUE(packed);
    // A gzip member has at least a 10-byte header and an 8-byte trailer; stopping here also keeps
    // the indexing below in bounds.
    ASSERT_GE(packed->size(), 18u);
    EXPECT_EQ((*packed)[0], 0x1f);
    EXPECT_EQ((*packed)[1], 0x8b);
    EXPECT_EQ((*packed)[2], 0x08);  // deflate
}

TEST(GZipUtil, ConcatenatedMembersDecodeInOrder) {
    Bytes two = *GZipUtil::Compress(bytesOf("first,"));
    Bytes second = *GZipUtil::Compress(bytesOf("second"));
    two.insert(two.end(), second.begin(), second.end());
    auto plain = GZipUtil::Decompress(two);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), "first,second");
}

TEST(GZipUtil, BadInputFailsWithTheDecodersReason) {
    // Drops the trailer's last four bytes, the length field (0x15, 21 characters), leaving the
    // compressed data and CRC whole.
    Bytes truncated(kToolFixture.begin(), kToolFixture.end() - 4);
    Bytes badCrc = kToolFixture;
    badCrc.at(badCrc.size() - 8) ^= 0xFF;  // the first byte of the CRC-32 trailer
    Bytes trailing = kToolFixture;
    trailing.push_back('!');
    trailing.push_back('!');
    struct Case {
        const char* name;
        Bytes input;
        const char* reason;
    } cases[] = {
        {"not gzip", bytesOf("plain text, no header"), "incorrect header check"},
        {"truncated", truncated, "unexpected end of stream"},
        {"damaged checksum", badCrc, "incorrect data check"},
        {"trailing garbage", trailing, "trailing bytes"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count of one error to that input alone.
        zel::log::Capture log;
        EXPECT_FALSE(GZipUtil::Decompress(c.input)) << c.name;
        EXPECT_TRUE(log.contains(c.reason)) << c.name;
        EXPECT_EQ(log.count(zel::log::Level::Error), 1) << c.name;
    }
}

TEST(GZipUtil, OutputBeyondTheCapIsRefused) {
    auto bomb = GZipUtil::Compress(Bytes(1 << 20, 0));
    ASSERT_TRUE(bomb);
    zel::log::Capture log;
    EXPECT_FALSE(GZipUtil::Decompress(*bomb, 64 * 1024));
    EXPECT_TRUE(log.contains("output exceeds 65536 bytes"));
    // The cap is inclusive: output of exactly 1,048,576 bytes passes.
    auto exact = GZipUtil::Decompress(*bomb, 1 << 20);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), size_t{1} << 20);
}

TEST(GZipUtil, BadBase64TextIsRefused) {
    zel::log::Capture log;
    EXPECT_FALSE(GZipUtil::DecompressString("not*base64"));
    EXPECT_TRUE(log.contains("Base64"));
}
