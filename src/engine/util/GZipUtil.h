#pragma once
// gzip of byte arrays, and of strings carried as Base64 text.
// Failures return nullopt and log the decoder's own message.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GZipUtil {
public:
    // Output cap for decompression: a few bytes of crafted input can inflate
    // to gigabytes, so nothing larger is accepted unless a caller asks.
    static constexpr size_t kDefaultMaxOutput = size_t{256} << 20;

    static std::optional<std::vector<uint8_t>> Compress(std::span<const uint8_t> bytes);
    // Reads one gzip stream (or several concatenated members) in 4096-byte
    // chunks. Empty input decodes to empty output; a truncated stream,
    // trailing bytes that are not gzip, or output beyond maxOutput fail.
    static std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes,
                                                          size_t maxOutput = kDefaultMaxOutput);

    // UTF-8 bytes of text, compressed, then Base64.
    static std::optional<std::string> CompressString(std::string_view text);
    // Base64-decoded, decompressed; the result holds the UTF-8 bytes as they were.
    static std::optional<std::string> DecompressString(std::string_view text,
                                                       size_t maxOutput = kDefaultMaxOutput);
};
