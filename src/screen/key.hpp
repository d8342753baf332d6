#pragma once

#include <cstdint>

namespace conquest {

// One key press as the keyboard delivers it: an ordinary key with its character code, or a key
// without a character (code 0) known by its PC scan code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;

  static constexpr Key character(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
  static constexpr Key scanCode(std::uint8_t s) { return Key{0, s}; }
  constexpr bool is(char c) const { return code == static_cast<std::uint8_t>(c) && code != 0; }
  friend constexpr bool operator==(Key, Key) = default;
};

namespace keys {
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t escape = 27;
}  // namespace keys

namespace scancode {
inline constexpr std::uint8_t up = 72;
inline constexpr std::uint8_t down = 80;
inline constexpr std::uint8_t left = 75;
inline constexpr std::uint8_t right = 77;
inline constexpr std::uint8_t home = 71;
inline constexpr std::uint8_t end = 79;
inline constexpr std::uint8_t pageUp = 73;
inline constexpr std::uint8_t pageDown = 81;
inline constexpr std::uint8_t insert = 82;
inline constexpr std::uint8_t del = 83;
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t f10 = 68;
}  // namespace scancode

}  // namespace conquest
