#pragma once

#include <type_traits>
#if __has_include(<version>)
#include <version>
#endif
#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

namespace conquest {

// The object representation of `from` read as a `To`, as std::bit_cast gives it. Standard
// libraries without std::bit_cast (the browser build's) get the compiler's built-in that
// std::bit_cast is made of.
template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast) && !defined(CONQUEST_PORTABLE_CONVERSIONS)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace conquest
