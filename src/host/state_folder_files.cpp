/*
 * Reads and replaces whole files in the open state folder, and takes its lock. Reading and
 * replacing both go through openFile and need an earlier successful open(). Neither takes the
 * lock, so a caller that must keep other writers out calls lock() first.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/state_folder.hpp"
#include "host/stoppable_io.hpp"
#include "session/error_text.hpp"

namespace conquest {

bool StateFolder::readFile(const std::string& name, std::string& bytes, std::string& error) const {
  const int fd = openFile(name, O_RDONLY, error);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      // Kept because close and building the message can change errno; `bytes` still holds what was
      // read before the failure.
      const int failure = errno;
      ::close(fd);
      error = "cannot read '" + path_ + "/" + name + "': " + errorText(failure);
      errno = failure;
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool StateFolder::replaceFile(const std::string& name, std::string_view bytes,
                              std::string& error) const {
  const std::string temporary = name + ".new";
  const int fd = openFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, error);
  if (fd < 0) return false;
  // Flushed before the rename, so that a crash cannot leave `name` on content that never reached
  // the disk.
  const bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
  const int failure = errno;
  ::close(fd);
  if (!written || ::renameat(descriptor_, temporary.c_str(), descriptor_, name.c_str()) != 0) {
    // A failed rename's errno is read here, before unlinkat can overwrite it.
    const int reason = written ? errno : failure;
    ::unlinkat(descriptor_, temporary.c_str(), 0);
    error = "cannot write '" + path_ + "/" + name + "': " + errorText(reason);
    return false;
  }
  return true;
}

bool StateFolder::lock(std::string& error) const {
  // A wait interrupted by a signal starts again.
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      error = "cannot lock the folder '" + path_ + "': " + errorText(errno);
      return false;
    }
  }
  return true;
}

}  // namespace conquest
