#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel {

// Decodes one code point at i and moves i past it; malformed bytes read as
// one character each, so no input can stall a loop over a string. Layout and
// drawing both walk text with it, so they always agree on the characters.
uint32_t next_code_point(std::string_view s, size_t& i);

}  // namespace zel
