#include "host/stoppable_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "host/stop_signals.hpp"

namespace conquest {

namespace {

// Waits one step; false when a stop signal has been noted and the wait is given up.
bool waitAStep() {
  if (stopSignal() != 0) return false;
  const timespec step{0, 10'000'000};
  ::nanosleep(&step, nullptr);
  return stopSignal() == 0;
}

}  // namespace

int openWithoutBlocking(const std::string& path, int flags, mode_t mode) {
  for (;;) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0) return fd;
    // ENXIO from a FIFO opened for writing: no one reads it yet.
    const int failure = errno;
    struct stat status {};
    const bool waiting =
        failure == EINTR ||
        (failure == ENXIO && ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
    if (!waiting) {
      errno = failure;
      return -1;
    }
    if (!waitAStep()) {
      errno = EINTR;
      return -1;
    }
  }
}

bool writeWhole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    if (!waitAStep()) {
      errno = EINTR;
      return false;
    }
  }
  return true;
}

}  // namespace conquest
