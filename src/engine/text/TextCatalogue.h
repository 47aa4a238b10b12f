#pragma once
// The catalogue's rows, for Texts.cpp and the tests that read every entry.
#include <array>

#include "engine/text/Texts.h"

namespace text::detail {

struct Row {
    T key;
    std::array<const char*, kLangCount> words;  // in the order of Lang
};

const Row& RowOf(T key);

}  // namespace text::detail
