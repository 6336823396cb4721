#pragma once

#include <type_traits>

// std::bit_cast for every standard library the program is built with (some
// lack <bit>'s bit_cast): the compiler's builtin, which GCC and Clang share.

// The object representation of `from` read as a To; both trivially copyable
// and of one size. constexpr like std::bit_cast.
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
           std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
