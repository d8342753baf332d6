#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace conquest {

// Writing that never blocks past a stop signal. A window notes an interrupt or terminate signal
// and ends in order (stop_signals.hpp), so a call that blocked in the kernel would keep it from
// ending: a FIFO with no reader blocks open(), a reader that stops reading blocks write(). These
// use descriptors that never block and wait in steps of 10 ms, looking for a noted signal
// between steps; when one has come they give up with EINTR.

// Opens `path` with `flags` (and O_NONBLOCK), creating it with `mode` if `flags` ask for that.
// A FIFO that has no reader yet is tried again until one comes. Returns the descriptor, or -1
// with errno set.
int openWithoutBlocking(const std::string& path, int flags, mode_t mode = 0);

// Writes all of `bytes` to `fd`, waiting while a pipe or a device is full. False with errno set
// when a write fails.
bool writeWhole(int fd, std::string_view bytes);

}  // namespace conquest
