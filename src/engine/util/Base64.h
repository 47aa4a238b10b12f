#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), the text form of the
// compressed and enciphered strings.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

std::string Base64Encode(std::span<const uint8_t> bytes);

// ASCII whitespace is skipped (wrapped text decodes); any other character
// outside the alphabet, a bad length or misplaced padding gives nullopt.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace Engine
