/*
 * Works out where the last game's keys are kept and opens that folder and the files in it under
 * strict checks. lastGamePath only builds a path. StateFolder::open takes such a path, optionally
 * makes its folders, and keeps a descriptor of the folder once owner and mode pass. openFile then
 * works relative to that descriptor, so open must have succeeded first.
 */
#include "host/state_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "session/error_text.hpp"

namespace conquest {

std::string lastGamePath(std::string& error) {
  std::filesystem::path folder;
  const char* state = std::getenv("XDG_STATE_HOME");
  // Testing the first character covers an empty value too, as its first character is the
  // terminating zero. A relative value falls through to HOME.
  if (state != nullptr && state[0] == '/') {
    folder = state;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      error = "neither XDG_STATE_HOME nor HOME names a folder";
      return {};
    }
    folder = std::filesystem::path(home) / ".local" / "state";
  }
  return (folder / "conquest" / "last-game.keys").string();
}

StateFolder::~StateFolder() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool StateFolder::open(const std::string& file, bool make, std::string& error, bool* missing) {
  if (missing != nullptr) *missing = false;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  path_ = folder.string();
  if (make) {
    std::filesystem::path made;
    // Grows the path one part at a time: for /home/u/.local/state/conquest it tries /, /home,
    // /home/u and so on. Folders already there answer EEXIST and keep their mode.
    for (const std::filesystem::path& part : folder) {
      made /= part;
      if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder '" + made.string() + "': " + errorText(errno);
        return false;
      }
    }
  }
  // A link in the folder's place is followed only when the user made it.
  struct stat status {};
  if (::lstat(path_.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
      status.st_uid != ::geteuid()) {
    error = "the folder '" + path_ + "' is a link that belongs to another user";
    return false;
  }
  descriptor_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) {
    const int failure = errno;
    if (missing != nullptr) *missing = failure == ENOENT;
    error = failure == ENOTDIR ? "'" + path_ + "' is not a folder"
                               : "cannot open the folder '" + path_ + "': " + errorText(failure);
    return false;
  }
  // Asks the open descriptor, not the path, so owner and mode are those of the very folder
  // openFile will use, even if the path is changed meanwhile.
  if (::fstat(descriptor_, &status) != 0) {
    error = "cannot open the folder '" + path_ + "': " + errorText(errno);
    return false;
  }
  if (status.st_uid != ::geteuid()) {
    error = "the folder '" + path_ + "' belongs to another user";
  } else if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    error = "the folder '" + path_ + "' may be written by other users";
  } else {
    return true;
  }
  ::close(descriptor_);
  // Reset so that the destructor does not close the same number a second time.
  descriptor_ = -1;
  return false;
}

int StateFolder::openFile(const std::string& name, int flags, std::string& error) const {
  const std::string shown = "'" + path_ + "/" + name + "'";
  const int fd = ::openat(descriptor_, name.c_str(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // Kept because the fstatat below may overwrite errno, which callers are promised.
    const int failure = errno;
    struct stat status {};
    if (failure == ELOOP ||
        (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(status.st_mode))) {
      error = shown + " is a symbolic link, which is never followed";
    } else if (failure == ENXIO) {
      error = shown + " is not a regular file";  // a FIFO no one reads
    } else {
      error = "cannot open " + shown + ": " + errorText(failure);
    }
    errno = failure;
    return -1;
  }
  struct stat status {};
  // Opening without blocking lets a FIFO be opened for reading, and devices open too, so the type
  // is checked on the descriptor.
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    error = shown + " is not a regular file";
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace conquest
