#pragma once

#include <string>
#include <string_view>

namespace conquest {

// Output files of a run (the dump, the screenshot). A regular file is written whole to a
// temporary file beside it and renamed over it, so no partial file is ever left behind; a
// device such as /dev/null is written directly; "-" is standard output where allowed.

// Checks, before anything is run, that `path` can be written: it is not a directory, an existing
// file is writable, and a new file can be created beside it (tried with a temporary file that is
// removed again). Returns false with a one-line reason in `error`.
bool checkWritable(const std::string& path, std::string& error);

// Writes `bytes` as the whole content of `path`; "-" writes to standard output.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace conquest
