/*
 * Turns error codes and arbitrary text into words fit for a terminal. Error numbers go through a
 * table of fixed wordings where one is compiled in, then to the C library. Messages pass through
 * the escaper byte by byte before they reach standard error, so callers can hand over raw file
 * names.
 */
#include "session/error_text.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace conquest {

std::string errorText(int error) {
#ifdef __EMSCRIPTEN__
  struct Wording {
    int error;
    const char* text;
  };
  static constexpr Wording native[] = {
      {ENAMETOOLONG, "File name too long"},
      {ELOOP, "Too many levels of symbolic links"},
      {EDQUOT, "Disk quota exceeded"},
      {EIO, "Input/output error"},
      {ESPIPE, "Illegal seek"},
      {EMFILE, "Too many open files"},
      {ENOMEM, "Cannot allocate memory"},
      {EBUSY, "Device or resource busy"},
      {EXDEV, "Invalid cross-device link"},
      {EOVERFLOW, "Value too large for defined data type"},
      {EOPNOTSUPP, "Operation not supported"},
  };
  for (const Wording& wording : native) {
    if (wording.error == error) return wording.text;
  }
#endif
  return std::strerror(error);
}

std::string printableText(std::string_view text) {
  constexpr char digits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    shown += "\\x";
    shown += digits[byte >> 4];
    shown += digits[byte & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because plain char may be signed: the bytes of a UTF-8 letter would then be
    // negative, pass the below-0x20 test and be escaped.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      escape(byte);
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      escape(byte);
      // Steps past the second byte so that the loop does not meet it again; c2 a9 fails the range
      // test and is kept.
      escape(static_cast<unsigned char>(text[++i]));
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown;
}

void sayError(std::string_view message) {
  // The line break joins after the escaping, which would otherwise write it out as text.
  const std::string line = "conquest: " + printableText(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace conquest
