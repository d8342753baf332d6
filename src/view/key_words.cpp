#include "view/key_words.hpp"

namespace conquest {

std::string keyWords(Key key) {
  if (key.code == keys::enter) return "Enter";
  if (key.code == keys::backspace) return "Backspace";
  if (key.code == keys::escape) return "Escape";
  if (key.code == ' ') return "Space";
  if (key.code > ' ' && key.code <= '~')
    return std::string("\"") + static_cast<char>(key.code) + '"';
  if (key.code != 0) return "a key of code " + std::to_string(key.code);
  switch (key.scan) {
    case scancode::up:
      return "Up";
    case scancode::down:
      return "Down";
    case scancode::left:
      return "Left";
    case scancode::right:
      return "Right";
    case scancode::home:
      return "Home";
    case scancode::end:
      return "End";
    case scancode::pageUp:
      return "Page Up";
    case scancode::pageDown:
      return "Page Down";
    case scancode::insert:
      return "Insert";
    case scancode::del:
      return "Delete";
    default:
      break;
  }
  // Appended to a named string: GCC 12 at -O3 warns of an overlap inside operator+ on a
  // temporary, where there is none (GCC bugs 105329 and 105651).
  std::string words;
  if (key.scan >= scancode::f1 && key.scan <= scancode::f10) {
    words = "F";
    words += std::to_string(key.scan - scancode::f1 + 1);
    return words;
  }
  words = "a key of scan code ";
  words += std::to_string(key.scan);
  return words;
}

}  // namespace conquest
