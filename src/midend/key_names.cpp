/*
 * Looks a key's name up in stages: a single character first, then two small tables, then the
 * function keys worked out from their number. The tables are kept apart because one yields
 * character codes and the other scan codes.
 */
#include "midend/key_names.hpp"

#include <array>
#include <string>
#include <utility>

namespace conquest {

std::optional<Key> keyNamed(std::string_view name) {
  // A one-character name is settled here, so a plain "F" is the letter and never reaches the
  // function keys below.
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c >= 32 && c <= 126) return Key::character(static_cast<char>(c));
    return std::nullopt;
  }
  static constexpr std::array<std::pair<std::string_view, Key>, 3> characters{{
      {"Enter", Key::character(static_cast<char>(keys::enter))},
      {"Backspace", Key::character(static_cast<char>(keys::backspace))},
      {"Escape", Key::character(static_cast<char>(keys::escape))},
  }};
  static constexpr std::array<std::pair<std::string_view, std::uint8_t>, 10> scanned{{
      {"ArrowUp", scancode::up},
      {"ArrowDown", scancode::down},
      {"ArrowLeft", scancode::left},
      {"ArrowRight", scancode::right},
      {"Home", scancode::home},
      {"End", scancode::end},
      {"PageUp", scancode::pageUp},
      {"PageDown", scancode::pageDown},
      {"Insert", scancode::insert},
      {"Delete", scancode::del},
  }};
  for (const auto& [known, key] : characters) {
    if (name == known) return key;
  }
  for (const auto& [known, scan] : scanned) {
    if (name == known) return Key::scanCode(scan);
  }
  // F1..F10.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (const char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    // The first digit must not be 0, which turns away "F0" and "F05". "F10" reads as 1, then 1 *
    // 10 + 0 = 10, and gives f1 + 9.
    if (name[1] != '0' && number >= 1 && number <= scancode::f10 - scancode::f1 + 1) {
      return Key::scanCode(static_cast<std::uint8_t>(scancode::f1 + number - 1));
    }
  }
  return std::nullopt;
}

}  // namespace conquest
