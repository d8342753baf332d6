#pragma once

#include <string>

namespace conquest {

// A text handed back to the page's script, which reads it at once (UTF8ToString): it stays
// alive until the next text is handed back, by any of the functions the script calls.
inline const char* handedBack(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace conquest
