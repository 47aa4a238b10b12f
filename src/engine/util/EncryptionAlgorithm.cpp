/*
 * Computes MD5 digests and turns text into Base64-wrapped AES cipher text and back; with
 * ZELVRIN_NO_CRYPTO defined, each call logs and refuses instead. myEncrypt and myDecrypt get the
 * key first, so a refused key stops them before any cipher work, and both then run the same aes
 * pass with a different direction flag. The aes helper stays silent on failure, leaving its
 * callers to log the OpenSSL reason.
 */
#include "engine/util/EncryptionAlgorithm.h"

#ifndef ZELVRIN_NO_CRYPTO

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/util/Base64.h"
#include "platform/log.h"

namespace {

constexpr char kBuiltInKey[] = "Zelvrin/Profile/Line/Cipher/Key!";
// sizeof counts the terminating NUL, hence the minus one; a built-in key of the wrong length stops
// the build.
static_assert(sizeof kBuiltInKey - 1 == EncryptionAlgorithm::kKeySize);

// Takes the oldest queued OpenSSL error and clears the rest, so a later failure is not reported
// with a stale reason.
std::string opensslReason() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "no detail";
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return buf;
}

// Lets unique_ptr free the context on each early return in aes.
struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// One pass of AES-256-ECB with PKCS#7 padding, in either direction.
std::optional<std::vector<unsigned char>> aes(const std::string& key, const unsigned char* in, size_t size,
                                              bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    // OpenSSL is not told the key's length and simply reads 32 bytes, so callers must pass a key
    // that CipherKey has checked. The last null pointer is the IV, which ECB does not use.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                                  reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                                  encrypt ? 1 : 0) != 1)
        return std::nullopt;
    const int block = EVP_CIPHER_CTX_get_block_size(ctx.get());
    // PKCS#7 adds 1 to 16 bytes when enciphering, so 5 bytes become 16 and 16 become 32; one spare
    // block covers the worst case.
    std::vector<unsigned char> out(size + static_cast<size_t>(block));
    size_t written = 0;
    size_t done = 0;
    // The body runs once even for empty input. Enciphering an empty text then yields one block of
    // padding, while deciphering zero bytes fails in the final step.
    do {
        // OpenSSL takes int lengths, so large inputs go in slices. Staying a block below INT_MAX
        // leaves room for output held back from the previous slice.
        int slice = static_cast<int>(std::min<size_t>(size - done, INT_MAX - block));
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), out.data() + written, &n, in + done, slice) != 1) return std::nullopt;
        written += static_cast<size_t>(n);
        done += static_cast<size_t>(slice);
    } while (done < size);
    int n = 0;
    // Writes the last padded block when enciphering; when deciphering, it checks and strips the
    // padding, and bad padding fails here.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &n) != 1) return std::nullopt;
    out.resize(written + static_cast<size_t>(n));
    return out;
}

}  // namespace

std::optional<std::string> EncryptionAlgorithm::CipherKey() {
    const char* configured = std::getenv(kKeyVariable);
    // Only an unset variable selects the built-in key; one set to an empty string has size 0 and
    // is refused below.
    if (!configured) return std::string(kBuiltInKey);
    std::string key(configured);
    if (key.size() != kKeySize) {
        zel::log::error(std::string("cipher key refused: ") + kKeyVariable + " holds " + std::to_string(key.size()) +
                        " bytes, an AES-256 key needs exactly " + std::to_string(kKeySize));
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> EncryptionAlgorithm::UserMd5(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr) != 1) {
        zel::log::error("MD5 digest failed: " + opensslReason());
        return std::nullopt;
    }
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so byte 0x3F becomes "3F".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

std::optional<std::string> EncryptionAlgorithm::myEncrypt(std::string_view text) {
    auto key = CipherKey();
    if (!key) return std::nullopt;
    auto sealed = aes(*key, reinterpret_cast<const unsigned char*>(text.data()), text.size(), true);
    if (!sealed) {
        zel::log::error("enciphering failed: " + opensslReason());
        return std::nullopt;
    }
    // Cipher text can hold any byte value, newlines included; Base64 turns it into a single line
    // of printable text.
    return Engine::Base64Encode(*sealed);
}

std::optional<std::string> EncryptionAlgorithm::myDecrypt(std::string_view text) {
    auto key = CipherKey();
    if (!key) return std::nullopt;
    auto sealed = Engine::Base64Decode(text);
    if (!sealed) {
        zel::log::error("deciphering failed: the text is not valid Base64");
        return std::nullopt;
    }
    auto plain = aes(*key, sealed->data(), sealed->size(), false);
    if (!plain) {
        zel::log::error("deciphering failed (wrong key or damaged text): " + opensslReason());
        return std::nullopt;
    }
    return std::string(plain->begin(), plain->end());
}

#else  // ZELVRIN_NO_CRYPTO

#include "platform/log.h"

// A build without OpenSSL (the browser's) refuses, rather than hand back
// text that looks enciphered or a digest that is not MD5.
namespace {
// Gives the same nullopt as a failed call, so callers need no separate branch for this build.
std::optional<std::string> unavailable(const char* what) {
    zel::log::error(std::string(what) + ": not available in this build");
    return std::nullopt;
}
}  // namespace

std::optional<std::string> EncryptionAlgorithm::CipherKey() { return unavailable("the cipher"); }
std::optional<std::string> EncryptionAlgorithm::UserMd5(std::string_view) { return unavailable("MD5"); }
std::optional<std::string> EncryptionAlgorithm::myEncrypt(std::string_view) { return unavailable("the cipher"); }
std::optional<std::string> EncryptionAlgorithm::myDecrypt(std::string_view) { return unavailable("the cipher"); }

#endif  // ZELVRIN_NO_CRYPTO
