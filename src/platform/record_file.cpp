/*
 * Writes script text to a file piece by piece, flushing after each piece so that what was recorded
 * so far has left the program's buffer.
 */
#include "platform/record_file.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace conquest {

RecordFile::RecordFile(std::string path, std::string failure)
    : path_(std::move(path)), failure_(std::move(failure)) {}

bool RecordFile::open(bool append) {
  file_.reset(std::fopen(path_.c_str(), append ? "ab" : "wb"));
  if (!file_) fail(errno);
  return !failed_;
}

bool RecordFile::write(std::string_view scriptText) {
  if (!file_) return false;
  if (std::fwrite(scriptText.data(), 1, scriptText.size(), file_.get()) != scriptText.size() ||
      std::fflush(file_.get()) != 0) {
    // Reported before the file is dropped, while errno is still intact. Later writes then return
    // false without another message.
    fail(errno);
    file_.reset();
  }
  return !failed_;
}

void RecordFile::fail(int error) {
  failed_ = true;
  std::fprintf(stderr, "conquest: %s: %s\n", failure_.c_str(), std::strerror(error));
}

}  // namespace conquest
