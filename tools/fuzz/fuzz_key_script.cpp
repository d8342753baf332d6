// Fuzzes the key script parser: any bytes either parse or fail with a position inside the
// script, and the parsed keys written back with formatKey parse to the same keys. Every key that
// formatKey can write reads back as itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "session/key_script.hpp"

namespace {

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "key script: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using conquest::Key;
  if (size >= 2) {
    // A key as the keyboard delivers it: a character, or code 0 and a scan code.
    const Key key =
        data[0] != 0 ? Key::character(static_cast<char>(data[0])) : Key::scanCode(data[1]);
    const std::string text = conquest::formatKey(key);
    if (!text.empty()) {
      const std::vector<Key> back = conquest::parseKeyScript(text);
      if (back.size() != 1 || back[0] != key) fail("formatKey(key) does not read back as the key");
    }
  }

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<Key> keys;
  try {
    keys = conquest::parseKeyScript(bytes);
  } catch (const conquest::KeyScriptError& error) {
    if (error.position() < 1 || error.position() > size) fail("error position outside the script");
    return 0;
  }
  if (keys.size() > size) fail("more keys than bytes");
  std::string script;
  for (Key key : keys) {
    const std::string text = conquest::formatKey(key);
    if (text.empty()) fail("a parsed key that formatKey cannot write");
    script += text;
  }
  if (conquest::parseKeyScript(script) != keys) fail("the written keys parse differently");
  return 0;
}
