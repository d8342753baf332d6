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

// The script text of one key, so that parseKeyScript(formatKey(k)) gives k back. A key that no
// script can hold (a control character other than Enter, Backspace and Escape, a code above 126,
// or an unnamed scan code) gives the empty text.
std::string formatKey(Key key);

// The longest key script a file may hold: 64 MiB. A game's script is a few kilobytes; the limit
// keeps an endless input (`yes`, a device) from filling the memory.
inline constexpr std::size_t maxKeyScriptBytes = std::size_t{64} << 20;

// Reads and parses the key script in the file at `path` ("-": standard input) as a stream, stopping
// at the first byte that is not a key or that lies past maxKeyScriptBytes. On failure returns
// false with a one-line reason in `error` naming the file (and the byte position, for a malformed
// or too long script), and leaves `keys` as it was.
bool loadKeyScript(const std::string& path, std::vector<Key>& keys, std::string& error);

// The same from a descriptor open for reading the file at `path` (named in messages); the
// descriptor is closed.
bool loadKeyScript(int fd, const std::string& path, std::vector<Key>& keys, std::string& error);

}  // namespace conquest
