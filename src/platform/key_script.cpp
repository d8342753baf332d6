/*
 * Turns key script text into a list of keys and single keys back into script text. Loading reads
 * the whole input as raw bytes, then parses it in one pass in which each step consumes one plain
 * byte, a CR LF pair or one brace group. Parsing stops at the first bad byte with an exception
 * that carries its position, and the loader turns that into a one-line error. One table of names
 * serves both directions, so the two stay in step.
 */
#include "platform/key_script.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace conquest {

namespace {

// Parsing looks an entry up by name and formatting by scan code, taking the first match, so both
// must stay unique for a key to survive the round trip.
struct NamedKey {
  std::string_view name;
  std::uint8_t scan;
};

// The keys without a character, by the names a script writes between braces.
constexpr std::array<NamedKey, 20> namedKeys{{
    {"up", scancode::up},
    {"down", scancode::down},
    {"left", scancode::left},
    {"right", scancode::right},
    {"home", scancode::home},
    {"end", scancode::end},
    {"pgup", scancode::pageUp},
    {"pgdn", scancode::pageDown},
    {"ins", scancode::insert},
    {"del", scancode::del},
    {"f1", 59},
    {"f2", 60},
    {"f3", 61},
    {"f4", 62},
    {"f5", 63},
    {"f6", 64},
    {"f7", 65},
    {"f8", 66},
    {"f9", 67},
    {"f10", scancode::f10},
}};

// With a name of 17 letters the scan stops after 16, finds a letter where '}' should be and
// reports a malformed brace, not an unknown key.
constexpr std::size_t longestShownName = 16;  // longer names are not looked for

// Capitals are accepted although the table has none, so {Up} is reported as an unknown key rather
// than as a malformed brace.
bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string byteName(unsigned char byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// One "{...}" at bytes[at]; returns the key and moves `at` past the closing brace.
Key parseBraces(std::string_view bytes, std::size_t& at) {
  // Messages count bytes from 1 and point at the opening brace, not at the character where the
  // scan stopped.
  const std::size_t position = at + 1;
  if (at + 1 < bytes.size() && bytes[at + 1] == '{') {
    at += 2;
    return Key::character('{');
  }
  std::size_t end = at + 1;
  while (end < bytes.size() && end - (at + 1) < longestShownName && isNameCharacter(bytes[end])) {
    ++end;
  }
  const std::string_view name = bytes.substr(at + 1, end - (at + 1));
  // The bounds test must come first, since an unclosed brace at the end of the script leaves `end`
  // equal to the size.
  if (end >= bytes.size() || bytes[end] != '}' || name.empty()) {
    throw KeyScriptError(position, "byte " + std::to_string(position) +
                                       ": '{' begins no key name like {up} (write {{ for '{')");
  }
  for (const NamedKey& named : namedKeys) {
    if (named.name == name) {
      at = end + 1;
      return Key::scanCode(named.scan);
    }
  }
  throw KeyScriptError(
      position, "byte " + std::to_string(position) + ": unknown key {" + std::string(name) + "}");
}

}  // namespace

KeyScriptError::KeyScriptError(std::size_t position, const std::string& message)
    : std::runtime_error(message), position_(position) {}

std::vector<Key> parseKeyScript(std::string_view bytes) {
  std::vector<Key> keys;
  // No key takes less than one byte, so this is an upper bound.
  keys.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '{') {
      keys.push_back(parseBraces(bytes, at));
      // parseBraces has already moved `at` past the group; falling through to the increment would
      // skip the next key.
      continue;
    }
    // A '}' outside a group lands here and is an ordinary character, so it needs no doubling.
    if (byte >= 32 && byte <= 126) {
      keys.push_back(Key::character(static_cast<char>(byte)));
    } else if (byte == '\n') {
      keys.push_back(Key::character(static_cast<char>(keys::enter)));
    } else if (byte == '\r') {
      keys.push_back(Key::character(static_cast<char>(keys::enter)));
      if (at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;  // CR LF is one Enter
    } else if (byte == 8 || byte == 127) {
      keys.push_back(Key::character(static_cast<char>(keys::backspace)));
    } else if (byte == 27) {
      keys.push_back(Key::character(static_cast<char>(keys::escape)));
    } else {
      throw KeyScriptError(
          at + 1, "byte " + std::to_string(at + 1) + ": " + byteName(byte) + " is not a key");
    }
    ++at;
  }
  return keys;
}

std::string formatKey(Key key) {
  if (key.code == 0) {
    for (const NamedKey& named : namedKeys) {
      if (named.scan == key.scan) return "{" + std::string(named.name) + "}";
    }
    return {};
  }
  // Must precede the printable range, which includes '{': a single brace would be read back as the
  // start of a name.
  if (key.code == '{') return "{{";
  if (key.code >= 32 && key.code <= 126) return std::string(1, static_cast<char>(key.code));
  if (key.code == keys::enter) return "\n";
  if (key.code == keys::backspace) return "\b";
  if (key.code == keys::escape) return "\x1b";
  // A key that no script can express gives an empty string, as does an unlisted scan code above.
  return {};
}

// `keys` is replaced only on success. A tab after "abcd" in a.txt gives "key script 'a.txt', byte
// 5: 0x09 is not a key".
bool loadKeyScript(const std::string& path, std::vector<Key>& keys, std::string& error) {
  const bool fromStdin = path == "-";
  const std::string shown = fromStdin ? "standard input" : "'" + path + "'";
  std::FILE* file = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read key script " + shown + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  std::array<char, 65536> block{};
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
    bytes.append(block.data(), got);
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may change errno.
  const int readError = errno;
  if (!fromStdin) std::fclose(file);
  if (failed) {
    error = "cannot read key script " + shown + ": " + std::strerror(readError);
    return false;
  }
  try {
    keys = parseKeyScript(bytes);
  } catch (const KeyScriptError& bad) {
    error = "key script " + shown + ", " + bad.what();
    return false;
  }
  return true;
}

}  // namespace conquest
