#include "host/record_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace conquest {

RecordFile::RecordFile(std::string path, std::string failure)
    : path_(std::move(path)), failure_(std::move(failure)) {}

bool RecordFile::open(bool append, Sharing sharing) {
  if (sharing == Sharing::shared) {
    file_.reset(std::fopen(path_.c_str(), append ? "ab" : "wb"));
    if (!file_) fail(std::strerror(errno));
    return !failed_;
  }
  // Opened without truncating, so that a file another window keeps is not emptied before its
  // lock is seen; truncated for a new game only once the lock is held, for as long as the file
  // stays open.
  const int fd =
      ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
  if (fd < 0) {
    fail(std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    fail(error == EWOULDBLOCK ? "another conquest window is keeping its game there"
                              : std::strerror(error));
    return false;
  }
  if (!append && ::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    fail(std::strerror(error));
    return false;
  }
  file_.reset(::fdopen(fd, append ? "ab" : "wb"));
  if (!file_) {
    const int error = errno;
    ::close(fd);
    fail(std::strerror(error));
  }
  return !failed_;
}

bool RecordFile::write(std::string_view scriptText) {
  if (!file_) return false;
  if (std::fwrite(scriptText.data(), 1, scriptText.size(), file_.get()) != scriptText.size() ||
      std::fflush(file_.get()) != 0) {
    fail(std::strerror(errno));
    file_.reset();
  }
  return !failed_;
}

void RecordFile::fail(const char* reason) {
  failed_ = true;
  std::fprintf(stderr, "conquest: %s: %s\n", failure_.c_str(), reason);
}

}  // namespace conquest
