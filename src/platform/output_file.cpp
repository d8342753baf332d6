/*
 * Checks output paths before a run and writes whole files after it. Regular files go through a
 * temporary neighbour that is renamed into place, while devices and pipes are opened and written
 * directly, since a rename would replace the device itself. Both the check and the write create
 * the temporary file the same way, so the check exercises the directory permission that the write
 * will need.
 */
#include "platform/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace conquest {

namespace {

std::string reason(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

// Creates a new, empty temporary file beside `path`; returns its descriptor or -1 (errno set).
int createTemporary(const std::string& path, std::string& temporary) {
  // Only a name already taken leads to another try; any other error is returned at once. For
  // "out.json" in process 4242 the first name is "out.json.4242.0.tmp".
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    // O_EXCL makes the open fail if the name exists, so no other file is overwritten. The umask
    // narrows mode 0666.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may accept only part of the data: if 4 of 10 bytes are taken, the loop goes on with
    // the other 6. A signal before any byte is written just repeats the call.
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Whether `path` names something that exists and is not a regular file (a device, a pipe).
bool isSpecial(const std::string& path, struct stat& status) {
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

}  // namespace

bool checkWritable(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "cannot write an empty file name";
    return false;
  }
  // A path that does not exist yet is no error here; the temporary file then decides.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      error = reason(path, EISDIR);
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      error = reason(path, errno);
      return false;
    }
    if (!S_ISREG(status.st_mode)) return true;  // written directly at the end
  }
  std::string temporary;
  // An existing writable file is not enough, because the rename also needs permission to create
  // entries in its directory.
  const int fd = createTemporary(path, temporary);
  if (fd < 0) {
    error = reason(path, errno);
    return false;
  }
  ::close(fd);
  ::unlink(temporary.c_str());
  return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  if (path == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      error = std::string("cannot write to standard output: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  struct stat status {};
  if (isSpecial(path, status)) {
    if (S_ISDIR(status.st_mode)) {
      error = reason(path, EISDIR);
      return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
      error = reason(path, errno);
      return false;
    }
    const bool written = writeAll(fd, bytes);
    // Kept because close may overwrite errno; a failed write is reported in preference to a failed
    // close.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
      error = reason(path, written ? errno : writeError);
      return false;
    }
    return true;
  }
  std::string temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) {
    error = reason(path, errno);
    return false;
  }
  const bool written = writeAll(fd, bytes);
  int failure = written ? 0 : errno;
  // Some file systems report a write error only at close, so the rename waits for a successful
  // close. The first error is the one kept.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    error = reason(path, failure);
    return false;
  }
  return true;
}

}  // namespace conquest
