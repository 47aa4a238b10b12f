#pragma once
// Integer arithmetic that stops at the type's limits instead of wrapping.
// Values loaded from a stored profile may sit anywhere in their type's range,
// and signed overflow on them would be undefined; a sum pinned at the limit
// is the sound answer for balances, counters and levels alike.
#include <limits>
#include <type_traits>

namespace zel {

template <class T>
[[nodiscard]] constexpr T saturating_add(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T out{};
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
[[nodiscard]] constexpr T saturating_mul(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T out{};
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace zel
