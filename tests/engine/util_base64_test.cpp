/*
 * Checks the Base64 encoder and decoder against fixed pairs, then feeds the decoder text it has to
 * refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/util/Base64.h"

namespace {
// A failed decode becomes "<refused>", which none of the plain texts here equals, so one string
// comparison covers both outcomes.
std::string decodeText(std::string_view b64) {
    auto bytes = Engine::Base64Decode(b64);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<refused>";
}
}  // namespace

TEST(Base64, StandardVectorsBothWays) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Engine::Base64Encode({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()}), text);
        EXPECT_EQ(decodeText(text), plain) << text;
    }
    EXPECT_EQ(decodeText("Zm9v\r\nYmFy "), "foobar");
}

TEST(Base64, MalformedTextIsRefused) {
    // "Zh==" and "Zm9=" have a correct length and padding but nonzero leftover bits: h is 33,
    // binary 100001, and its low four bits belong to no byte.
    for (const char* bad : {"Zm9", "Zg=", "Z===", "=Zg=", "Zm=v", "Zm9v=", "Zg==Zg==", "Zh==", "Zm9=", "Zm9v*",
                            "Zm9v\x80"})
        EXPECT_EQ(decodeText(bad), "<refused>") << bad;
}
