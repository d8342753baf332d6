#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.hpp"

namespace conquest {

// A key script that cannot be read: the message names the byte position (counted from 1).
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(std::size_t position, const std::string& message);
  std::size_t position() const { return position_; }

 private:
  std::size_t position_;
};

// Parses a key script: printable ASCII, LF/CR (CR LF once) for Enter, BS/DEL for Backspace, ESC,
// {up} {down} ... {f10} for keys without a character, {{ for '{'.
std::vector<Key> parseKeyScript(std::string_view bytes);

// The script text of one key, so that parseKeyScript(formatKey(k)) gives k back.
std::string formatKey(Key key);

}  // namespace conquest
