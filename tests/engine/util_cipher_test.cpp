/*
 * Pins the MD5 digest and the string cipher to known values, then checks which keys and cipher
 * texts are refused. The cipher reads its key from an environment variable shared by the whole
 * process, so each cipher test holds a ScopedKey while it runs. Refusals are checked twice, by the
 * empty result and by the message a log capture sees.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/util/EncryptionAlgorithm.h"
#include "platform/log.h"

namespace {

// Sets the key variable for one test and puts back what was there.
class ScopedKey {
public:
    // nullopt removes the variable, which selects the built-in key; an empty string sets it to a
    // key of length 0, which is refused.
    explicit ScopedKey(std::optional<std::string> value) {
        // Copies the old value before setenv or unsetenv runs, because the pointer from getenv may
        // not outlive a change to the variable.
        if (const char* old = std::getenv(EncryptionAlgorithm::kKeyVariable)) saved_ = old;
        if (value)
            ::setenv(EncryptionAlgorithm::kKeyVariable, value->c_str(), 1);
        else
            ::unsetenv(EncryptionAlgorithm::kKeyVariable);
    }
    ~ScopedKey() {
        if (saved_)
            ::setenv(EncryptionAlgorithm::kKeyVariable, saved_->c_str(), 1);
        else
            ::unsetenv(EncryptionAlgorithm::kKeyVariable);
    }

private:
    std::optional<std::string> saved_;
};

}  // namespace

TEST(UserMd5, StandardDigestInUpperCaseHex) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        {"中文", "A7BAC2239FCDCB3A067903D8077C4A07"},
    };
    for (const auto& [text, digest] : vectors) EXPECT_EQ(EncryptionAlgorithm::UserMd5(text), digest) << text;
}

TEST(StringCipher, BuiltInKeyGivesKnownCipherTexts) {
    ScopedKey key(std::nullopt);
    // Reference values from the openssl tool: aes-256-ecb, PKCS#7, Base64.
    EXPECT_EQ(EncryptionAlgorithm::myEncrypt("hello"), "bQ4jIl0ufEr7qLhUj4U9pQ==");
    // Padding adds at least one byte, so empty text still fills a 16-byte block, which is 24
    // Base64 characters.
    EXPECT_EQ(EncryptionAlgorithm::myEncrypt(""), "tlPKK+CE/3Kt29b3E5gFgA==");
    EXPECT_EQ(EncryptionAlgorithm::myDecrypt("bQ4jIl0ufEr7qLhUj4U9pQ=="), "hello");
}

TEST(StringCipher, TextsSurviveTheRoundTrip) {
    ScopedKey key(std::nullopt);
    // The 16-byte text fills its block exactly and needs a second one for padding; the last text
    // needs its explicit length 8, or it would end at the NUL.
    for (std::string text : {std::string(""), std::string("sixteen bytes!!!"), std::string("中文 and 🎮"),
                             std::string(5000, 'q'), std::string("nul\0byte", 8)}) {
        auto sealed = EncryptionAlgorithm::myEncrypt(text);
        ASSERT_TRUE(sealed);
        EXPECT_EQ(EncryptionAlgorithm::myDecrypt(*sealed), text);
    }
}

TEST(StringCipher, KeyComesFromTheEnvironment) {
    std::string sealed;
    {
        ScopedKey key("0123456789abcdef0123456789ABCDEF");
        EXPECT_EQ(EncryptionAlgorithm::myEncrypt("中文 line"), "Gnx5ptYd9c65YeVguLuCQQ==");
        sealed = *EncryptionAlgorithm::myEncrypt("secret profile");
    }
    ScopedKey builtIn(std::nullopt);
    zel::log::Capture log;
    EXPECT_FALSE(EncryptionAlgorithm::myDecrypt(sealed));
    EXPECT_TRUE(log.contains("deciphering failed"));
}

TEST(StringCipher, KeyOfWrongLengthIsRefused) {
    for (const char* bad : {"", "short", "0123456789abcdef0123456789ABCDEF!", "0123456789abcdef0123456789ABCDE"}) {
        // The braces matter: with parentheses this line would declare a function, and no key would
        // be set.
        ScopedKey key{std::string(bad)};
        zel::log::Capture log;
        EXPECT_FALSE(EncryptionAlgorithm::myEncrypt("x")) << bad;
        EXPECT_FALSE(EncryptionAlgorithm::myDecrypt("bQ4jIl0ufEr7qLhUj4U9pQ==")) << bad;
        EXPECT_TRUE(log.contains("cipher key refused")) << bad;
        EXPECT_TRUE(log.contains("exactly 32")) << bad;
    }
}

TEST(StringCipher, DamagedCipherTextIsRefused) {
    ScopedKey key(std::nullopt);
    // In order: no data, not Base64, 12 bytes (no whole block), a full block whose last byte went
    // from 0xA5 to 0xA4, and 3 bytes.
    for (const char* bad : {"", "***", "bQ4jIl0ufEr7qLhU", "bQ4jIl0ufEr7qLhUj4U9pA==", "bQ4j"}) {
        zel::log::Capture log;
        EXPECT_FALSE(EncryptionAlgorithm::myDecrypt(bad)) << bad;
        EXPECT_EQ(log.count(zel::log::Level::Error), 1) << bad;
    }
}
