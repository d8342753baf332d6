/*
 * Turns script bytes into keys through one state machine, Parser, fed a byte and its position at a
 * time. parseKeyScript feeds it from memory and lets KeyScriptError escape; both loadKeyScript
 * overloads open a stream and pass it to readKeyScript, which feeds it block by block and turns
 * that exception into a false result with a message. finish() must follow the last byte, since
 * only it notices a brace left open. formatKey goes the other way and shares the namedKeys table
 * with the parser.
 */
#include "session/key_script.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "session/error_text.hpp"

namespace conquest {

namespace {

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

constexpr std::size_t longestShownName = 16;  // longer names are not looked for

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string byteName(unsigned char byte) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%02X", byte);
  return text.data();
}

// Turns the bytes of a script into keys one byte at a time, so that a script is read as a stream
// and reading stops at the first byte that is not a key. Positions are counted from 1.
class Parser {
 public:
  explicit Parser(std::vector<Key>& keys) : keys_(keys) {}

  // Adds at most one key per byte. While a brace is open every byte goes to braces(), so a line
  // end inside a name is an error there and not an Enter.
  void feed(unsigned char byte, std::size_t position) {
    if (inBraces_) {
      braces(byte);
      return;
    }
    // Taken and cleared before the byte is examined, so only an LF directly after a CR is dropped:
    // CR LF LF gives two Enters, and so does CR CR.
    const bool afterReturn = afterReturn_;
    afterReturn_ = false;
    if (byte == '{') {
      inBraces_ = true;
      bracePosition_ = position;
      name_.clear();
    } else if (byte >= 32 && byte <= 126) {
      keys_.push_back(Key::character(static_cast<char>(byte)));
    } else if (byte == '\n') {
      if (!afterReturn) keys_.push_back(Key::character(static_cast<char>(keys::enter)));
    } else if (byte == '\r') {
      keys_.push_back(Key::character(static_cast<char>(keys::enter)));
      afterReturn_ = true;  // CR LF is one Enter
    } else if (byte == 8 || byte == 127) {
      keys_.push_back(Key::character(static_cast<char>(keys::backspace)));
    } else if (byte == 27) {
      keys_.push_back(Key::character(static_cast<char>(keys::escape)));
    } else {
      throw KeyScriptError(
          position, "byte " + std::to_string(position) + ": " + byteName(byte) + " is not a key");
    }
  }

  // The end of the script: a '{' still open begins no key name.
  void finish() const {
    if (inBraces_) throw noName();
  }

 private:
  // Handles the bytes after a '{'. For "{up}" it collects "up" and adds the key at '}'; a second
  // '{' is the escape only while the name is empty, so "{u{" fails. Names match exactly, so "{Up}"
  // is collected but reported as unknown.
  void braces(unsigned char byte) {
    const char c = static_cast<char>(byte);
    if (name_.empty() && c == '{') {
      inBraces_ = false;
      keys_.push_back(Key::character('{'));
    } else if (isNameCharacter(c) && name_.size() < longestShownName) {
      // A 17th name character falls through to noName(), which bounds both name_ and the message
      // quoting it. "{}" ends there too.
      name_.push_back(c);
    } else if (c == '}' && !name_.empty()) {
      inBraces_ = false;
      for (const NamedKey& named : namedKeys) {
        if (named.name == name_) {
          keys_.push_back(Key::scanCode(named.scan));
          return;
        }
      }
      throw KeyScriptError(bracePosition_, "byte " + std::to_string(bracePosition_) +
                                               ": unknown key {" + name_ + "}");
    } else {
      throw noName();
    }
  }

  // Reports where the brace opened, not the byte that broke the name: "ab{x!" names byte 3.
  KeyScriptError noName() const {
    return KeyScriptError(bracePosition_,
                          "byte " + std::to_string(bracePosition_) +
                              ": '{' begins no key name like {up} (write {{ for '{')");
  }

  // The caller's vector, which must outlive the parser; keys added before a throw stay in it.
  std::vector<Key>& keys_;
  bool afterReturn_ = false;
  bool inBraces_ = false;
  std::size_t bracePosition_ = 0;
  std::string name_;
};

}  // namespace

KeyScriptError::KeyScriptError(std::size_t position, const std::string& message)
    : std::runtime_error(message), position_(position) {}

std::vector<Key> parseKeyScript(std::string_view bytes) {
  std::vector<Key> keys;
  // No byte yields more than one key, so this room is enough.
  keys.reserve(bytes.size());
  Parser parser(keys);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    parser.feed(static_cast<unsigned char>(bytes[at]), at + 1);
  }
  parser.finish();
  return keys;
}

// A zero code marks a key known only by its scan code, looked up in namedKeys. An Enter is written
// as LF, so a script with CR line ends comes back with LF.
std::string formatKey(Key key) {
  if (key.code == 0) {
    for (const NamedKey& named : namedKeys) {
      if (named.scan == key.scan) return std::string("{").append(named.name).append("}");
    }
    return {};
  }
  // Must come before the printable range, which would write a lone '{' that the parser takes for
  // the start of a name.
  if (key.code == '{') return "{{";
  if (key.code >= 32 && key.code <= 126) return std::string(1, static_cast<char>(key.code));
  if (key.code == keys::enter) return "\n";
  if (key.code == keys::backspace) return "\b";
  if (key.code == keys::escape) return "\x1b";
  return {};
}

namespace {

// Reads the script from `file`, which is closed at the end unless it is standard input.
bool readKeyScript(std::FILE* file, const std::string& shown, std::vector<Key>& keys,
                   std::string& error) {
  const bool fromStdin = file == stdin;
  // Filled instead of `keys`, so that a failure halfway leaves the caller's keys untouched.
  std::vector<Key> read;
  // A file's size is known beforehand: room for one key a byte, within the limit.
  struct stat status {};
  // The size only sets the reservation; pipes and terminals skip it, and the loop below counts the
  // bytes really read.
  if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    read.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), maxKeyScriptBytes)));
  }
  Parser parser(read);
  std::array<char, 65536> block{};
  std::size_t position = 0;
  std::size_t got = 0;
  bool failed = false;
  int readError = 0;
  try {
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
      for (std::size_t i = 0; i < got; ++i) {
        // Checked before the byte is parsed: byte 67108864 is still accepted, and the next one
        // throws whatever it holds.
        if (++position > maxKeyScriptBytes) {
          throw KeyScriptError(position, "byte " + std::to_string(position) +
                                             ": a key script holds at most " +
                                             std::to_string(maxKeyScriptBytes) + " bytes (64 MiB)");
        }
        parser.feed(static_cast<unsigned char>(block[i]), position);
      }
    }
    // fread returns 0 both at the end and on failure, and ferror tells them apart. errno is saved
    // here because fclose may change it. After a failed read finish() is skipped, so the read
    // error is reported and not a brace that was merely cut off.
    failed = std::ferror(file) != 0;
    readError = errno;
    if (!failed) parser.finish();
  } catch (const KeyScriptError& bad) {
    if (!fromStdin) std::fclose(file);
    error = "key script " + shown + ", " + bad.what();
    return false;
  }
  if (!fromStdin) std::fclose(file);
  if (failed) {
    error = "cannot read key script " + shown + ": " + errorText(readError);
    return false;
  }
  keys = std::move(read);
  return true;
}

}  // namespace

bool loadKeyScript(const std::string& path, std::vector<Key>& keys, std::string& error) {
  // Only the exact path "-" means standard input; a file of that name can be given as "./-".
  const bool fromStdin = path == "-";
  const std::string shown = fromStdin ? "standard input" : "'" + path + "'";
  std::FILE* file = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read key script " + shown + ": " + errorText(errno);
    return false;
  }
  return readKeyScript(file, shown, keys, error);
}

// Here `path` serves the messages alone, so "-" has no special meaning.
bool loadKeyScript(int fd, const std::string& path, std::vector<Key>& keys, std::string& error) {
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    // A failed fdopen leaves the descriptor open, so it is closed here; on success the stream owns
    // it and readKeyScript's fclose closes both.
    error = "cannot read key script '" + path + "': " + errorText(errno);
    ::close(fd);
    return false;
  }
  return readKeyScript(file, "'" + path + "'", keys, error);
}

}  // namespace conquest
