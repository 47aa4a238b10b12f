#pragma once
// MD5 digest and the symmetric string cipher: AES-256, ECB, PKCS#7 padding,
// Base64 text. ECB means equal texts give equal cipher texts; the cipher
// hides casual reading of local files, it is not a secret against a reader
// who has the program.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class EncryptionAlgorithm {
public:
    // The key is configuration: this variable, else the built-in key. A key
    // must be exactly kKeySize bytes; any other is refused (and logged), and
    // then nothing is enciphered or deciphered.
    static constexpr const char* kKeyVariable = "ZELVRIN_CIPHER_KEY";
    static constexpr size_t kKeySize = 32;

    // 32 upper-case hex digits of the MD5 of the text's bytes.
    static std::optional<std::string> UserMd5(std::string_view text);

    // Base64 of the AES cipher text of the text's UTF-8 bytes.
    static std::optional<std::string> myEncrypt(std::string_view text);
    // Inverse of myEncrypt; nullopt (logged) for bad Base64, a wrong key or damaged data.
    static std::optional<std::string> myDecrypt(std::string_view text);

    // The key in effect, read afresh on each call; nullopt when refused.
    static std::optional<std::string> CipherKey();
};
