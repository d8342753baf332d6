/*
 * Gives an errno value its text: an Emscripten build first searches a fixed table of wordings, and
 * any code not found there, like every code in other builds, goes to strerror.
 */
#include "session/error_text.hpp"

#include <cerrno>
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
  // The returned string copies strerror's text, which a later strerror call may overwrite.
  return std::strerror(error);
}

}  // namespace conquest
