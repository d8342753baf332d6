#include "host/record_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "host/state_folder.hpp"
#include "host/stoppable_io.hpp"
#include "session/error_text.hpp"

namespace conquest {

RecordFile::RecordFile(std::string path, std::string failure)
    : path_(std::move(path)), failure_(std::move(failure)) {}

RecordFile::~RecordFile() {
  close();
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RecordFile::open(bool append, Sharing sharing) {
  if (sharing == Sharing::exclusive) return openExclusive(append);
  fd_ = openWithoutBlocking(path_, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd_ < 0) {
    if (errno != EINTR) fail(errorText(errno));
    failed_ = true;
    return false;
  }
  struct stat status {};
  regular_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  whole_ = regular_ ? status.st_size : 0;
  return true;
}

bool RecordFile::openExclusive(bool append) {
  StateFolder folder;
  std::string error;
  if (!folder.open(path_, true, error)) {
    fail(error);
    return false;
  }
  // Opened without truncating, so that a file another window keeps is not emptied before its
  // lock is seen; truncated for a new game only once the lock is held, for as long as the file
  // stays open.
  fd_ = folder.openFile(std::filesystem::path(path_).filename().string(),
                        O_WRONLY | O_CREAT | (append ? O_APPEND : 0), error);
  if (fd_ < 0) {
    fail(error);
    return false;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close();
    fail(error == EWOULDBLOCK ? "another conquest window is keeping its game there"
                              : errorText(error));
    return false;
  }
  if (!append && ::ftruncate(fd_, 0) != 0) {
    const int error = errno;
    close();
    fail(errorText(error));
    return false;
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0) {
    const int error = errno;
    close();
    fail(errorText(error));
    return false;
  }
  regular_ = true;
  whole_ = status.st_size;
  return true;
}

bool RecordFile::write(std::string_view scriptText) {
  if (fd_ < 0) return false;
  if (writeWhole(fd_, scriptText)) {
    whole_ += static_cast<off_t>(scriptText.size());
    return true;
  }
  const int error = errno;
  // A key written in part (the disk filled up in its middle) is cut off again, so that the
  // record still reads as the keys up to the last one written whole.
  if (regular_ && ::ftruncate(fd_, whole_) != 0) {
    // Nothing more can be done: the failure below is reported all the same.
  }
  close();
  if (error == EINTR) {
    failed_ = true;  // a stop signal: the program is ending
  } else {
    fail(errorText(error));
  }
  return false;
}

void RecordFile::fail(const std::string& reason) {
  failed_ = true;
  sayError(failure_ + ": " + reason);
}

}  // namespace conquest
