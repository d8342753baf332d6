#include "host/output_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "host/stop_signals.hpp"
#include "host/stoppable_io.hpp"
#include "session/error_text.hpp"

namespace conquest {

namespace {

std::string reason(const std::string& path, int error) {
  return "cannot write '" + path + "': " + errorText(error);
}
// The folder part of a path ("." for a bare name) and the name in it.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string reason(const std::string& path, int error, const OutputTarget& target) {
  if (error == EACCES && target.untrustedLink) {
    return "cannot write '" + path + "': '" + target.path +
           "' is a link in a sticky folder that others may write, made by neither this user nor "
           "the folder's owner, and is not followed";
  }
  return reason(path, error);
}

// The kernel's rule for following a link in a sticky, world-writable folder: only a link of the
// follower's own or of the folder's owner. `link` is the link's own status.
bool trustedLink(const std::string& path, const struct stat& link) {
  struct stat folder {};
  if (::stat(folderOf(path).c_str(), &folder) != 0) return true;  // the next step says why
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The absolute path of an existing folder or file, with every link in it followed; empty with
// errno set if there is none.
std::string realPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

// Whether the link at `path` lies in /proc, where a link such as /proc/self/fd/1 stands for an
// open file rather than naming one.
bool isProcessLink(const std::string& path) {
  constexpr unsigned long procFileSystem = 0x9fa0;  // Linux's PROC_SUPER_MAGIC
  struct statfs system {};
  return ::statfs(folderOf(path).c_str(), &system) == 0 &&
         static_cast<unsigned long>(system.f_type) == procFileSystem;
}

// The number of this process's open descriptor that /proc/self/fd/N (/dev/fd/N, /dev/stdout)
// stands for, or -1 if `link` is another process link.
int ownDescriptor(const std::string& link) {
  const std::string folder = realPath(folderOf(link));
  if (folder.empty() || folder != realPath("/proc/self/fd")) return -1;
  const std::string name = nameOf(link);
  if (name.empty() || name.size() > 9) return -1;
  int number = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return ::fcntl(number, F_GETFD) == -1 ? -1 : number;
}

// Holds back the signals that end the program by default (Ctrl+C, a terminate or hang-up signal)
// while a temporary file exists, so that none is left behind; one that came meanwhile is
// delivered when the guard ends.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
    active_ = ::pthread_sigmask(SIG_BLOCK, &held, &previous_) == 0;
  }
  ~SignalsHeld() {
    if (active_) ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_{};
  bool active_ = false;
};

// Six letters or digits for a temporary file's name, different at each call.
std::string temporaryTag() {
  static std::uint64_t calls = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // splitmix64 of the time and the call count.
  std::uint64_t mixed = (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                        static_cast<std::uint64_t>(now.tv_nsec) ^ (++calls * 0x9e3779b97f4a7c15u);
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9u;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebu;
  mixed ^= mixed >> 31;
  constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string tag;
  for (int i = 0; i < 6; ++i, mixed /= 62) tag.push_back(letters[mixed % 62]);
  return tag;
}

// Creates a new, empty temporary file with a short name in `folder`, with the permission bits a
// new file gets (0666 less the umask, as open(2) applies it); returns its descriptor or -1
// (errno set). O_EXCL never opens a file or a link that is there already.
int createTemporary(const std::string& folder, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = folder + "/.conquest-" + temporaryTag();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the temporary file `fd` the permission bits and, where allowed, the owner of the file
// it is to replace; returns 0 or the errno value of a failure.
int takeOverMode(int fd, const OutputTarget& target) {
  if (!target.exists) return 0;
  if (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid()) {
    if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
      // Not allowed for an ordinary user: the file becomes the writer's, as any new file.
    }
  }
  return ::fchmod(fd, target.status.st_mode & 07777) != 0 ? errno : 0;
}

}  // namespace

int resolveOutput(const std::string& path, OutputTarget& target) {
  target = OutputTarget{};
  if (path == "-") {
    target.kind = OutputTarget::Kind::descriptor;
    target.descriptor = STDOUT_FILENO;
    target.path = path;
    return 0;
  }
  if (path.empty()) return ENOENT;
  std::string current = path;
  for (int links = 0; links <= 40; ++links) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) return errno;
      const std::string name = nameOf(current);
      if (name.empty() || name == "." || name == "..") return EISDIR;
      const std::string folder = realPath(folderOf(current));
      if (folder.empty()) return errno;
      target.kind = OutputTarget::Kind::file;
      target.path = (folder == "/" ? "" : folder) + "/" + name;
      return 0;
    }
    if (S_ISLNK(status.st_mode)) {
      if (isProcessLink(current)) {
        target.descriptor = ownDescriptor(current);
        target.kind =
            target.descriptor >= 0 ? OutputTarget::Kind::descriptor : OutputTarget::Kind::device;
        target.path = current;
        if (target.descriptor < 0 && ::stat(current.c_str(), &target.status) != 0) return errno;
        return 0;
      }
      if (!trustedLink(current, status)) {
        target.path = current;
        target.untrustedLink = true;
        return EACCES;
      }
      std::string linked(PATH_MAX, '\0');
      const ssize_t length = ::readlink(current.c_str(), linked.data(), linked.size());
      if (length < 0) return errno;
      if (static_cast<std::size_t>(length) >= linked.size()) return ENAMETOOLONG;
      linked.resize(static_cast<std::size_t>(length));
      current = linked.front() == '/' ? linked : folderOf(current) + "/" + linked;
      continue;
    }
    if (S_ISDIR(status.st_mode)) return EISDIR;
    target.status = status;
    target.exists = true;
    if (S_ISREG(status.st_mode)) {
      target.kind = OutputTarget::Kind::file;
      target.path = realPath(current);
      if (target.path.empty()) return errno;
    } else {
      target.kind = OutputTarget::Kind::device;
      target.path = current;
    }
    return 0;
  }
  return ELOOP;
}

std::optional<std::string> fileIdentity(const std::string& path, int standardDescriptor) {
  OutputTarget target;
  if (path == "-") {
    target.kind = OutputTarget::Kind::descriptor;
    target.descriptor = standardDescriptor;
  } else if (resolveOutput(path, target) != 0) {
    return std::nullopt;
  }
  struct stat status {};
  switch (target.kind) {
    case OutputTarget::Kind::file:
      if (!target.exists) {
        if (::stat(folderOf(target.path).c_str(), &status) != 0) return "new " + target.path;
        return "new " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + "/" +
               nameOf(target.path);
      }
      status = target.status;
      break;
    case OutputTarget::Kind::descriptor:
      if (::fstat(target.descriptor, &status) != 0) return std::nullopt;
      if (!S_ISREG(status.st_mode)) return "descriptor " + std::to_string(target.descriptor);
      break;
    case OutputTarget::Kind::device:
      if (!S_ISREG(target.status.st_mode)) return std::nullopt;  // shared devices are harmless
      status = target.status;
      break;
  }
  return "file " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

bool checkWritable(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "cannot write an empty file name";
    return false;
  }
  OutputTarget target;
  if (const int failure = resolveOutput(path, target); failure != 0) {
    error = reason(path, failure, target);
    return false;
  }
  switch (target.kind) {
    case OutputTarget::Kind::descriptor: {
      const int flags = ::fcntl(target.descriptor, F_GETFL);
      if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) {
        error = reason(path, EBADF);
        return false;
      }
      return true;
    }
    case OutputTarget::Kind::device:
      if (::access(target.path.c_str(), W_OK) != 0) {
        error = reason(path, errno);
        return false;
      }
      return true;  // written directly at the end
    case OutputTarget::Kind::file:
      break;
  }
  if (target.exists && ::access(target.path.c_str(), W_OK) != 0) {
    error = reason(path, errno);
    return false;
  }
  const SignalsHeld held;
  std::string temporary;
  const int fd = createTemporary(folderOf(target.path), temporary);
  if (fd < 0) {
    error = reason(path, errno);
    return false;
  }
  ::close(fd);
  ::unlink(temporary.c_str());
  return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The signals are held while a temporary file exists (a regular file's), never while a FIFO
  // waits for its reader, so that a signal still ends that wait.
  std::optional<SignalsHeld> held;
  OutputTarget target;
  if (path != "-" && resolveOutput(path, target) == 0 && target.kind == OutputTarget::Kind::file) {
    held.emplace();
  }
  StreamedOutput output;
  if (!output.open(path, error)) return false;
  output.write(bytes);
  return output.commit(error);
}

StreamedOutput::~StreamedOutput() {
  discard();
}

void StreamedOutput::discard() {
  if (closeFd_ && fd_ >= 0) ::close(fd_);
  fd_ = -1;
  closeFd_ = false;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    removeAtStop("");
    temporary_.clear();
  }
}

bool StreamedOutput::open(const std::string& path, std::string& error) {
  discard();
  path_ = path;
  failure_ = 0;
  buffer_.clear();
  if (path == "-") {
    standardOutput_ = true;
    return true;
  }
  OutputTarget target;
  if (const int failure = resolveOutput(path, target); failure != 0) {
    error = reason(path, failure, target);
    return false;
  }
  switch (target.kind) {
    case OutputTarget::Kind::file: {
      // Created and noted for removal with the signals held, so that none is left behind.
      const SignalsHeld held;
      fd_ = createTemporary(folderOf(target.path), temporary_);
      if (fd_ < 0) {
        error = reason(path, errno);
        return false;
      }
      closeFd_ = true;
      removeAtStop(temporary_);
      target_ = target.path;
      if (const int failure = takeOverMode(fd_, target); failure != 0) {
        error = reason(path, failure);
        discard();
        return false;
      }
      return true;
    }
    case OutputTarget::Kind::descriptor:
      std::fflush(stdout);  // anything the program printed before comes first
      fd_ = target.descriptor;
      return true;
    case OutputTarget::Kind::device:
      // Opened as it is, never created, truncated or replaced; a FIFO waits for its reader.
      fd_ = openWithoutBlocking(target.path, O_WRONLY);
      if (fd_ < 0) {
        error = reason(path, errno);
        return false;
      }
      closeFd_ = true;
      return true;
  }
  return false;
}

void StreamedOutput::write(std::string_view bytes) {
  if (failure_ != 0) return;
  buffer_.append(bytes);
  if (buffer_.size() >= 65536) flush();
}

bool StreamedOutput::flush() {
  if (failure_ != 0) return false;
  if (standardOutput_) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) failure_ = errno;
  } else if (fd_ >= 0 && !writeWhole(fd_, buffer_)) {
    failure_ = errno;
  }
  buffer_.clear();
  if (failure_ != 0) buffer_.shrink_to_fit();
  return failure_ == 0;
}

bool StreamedOutput::commit(std::string& error) {
  flush();
  if (standardOutput_) {
    if (failure_ == 0 && std::fflush(stdout) != 0) failure_ = errno;
    if (failure_ != 0) error = "cannot write to standard output: " + errorText(failure_);
    return failure_ == 0;
  }
  if (!temporary_.empty()) {
    // On the disk before the rename, so that a crash after it leaves the new file whole, never
    // an empty one in the old one's place.
    if (failure_ == 0 && ::fsync(fd_) != 0) failure_ = errno;
    if (::close(fd_) != 0 && failure_ == 0) failure_ = errno;
    fd_ = -1;
    closeFd_ = false;
    if (failure_ == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) failure_ = errno;
    if (failure_ == 0) {
      removeAtStop("");
      temporary_.clear();
    }
  } else if (closeFd_) {
    if (::close(fd_) != 0 && failure_ == 0) failure_ = errno;
    fd_ = -1;
    closeFd_ = false;
  }
  if (failure_ != 0) {
    discard();
    error = reason(path_, failure_);
    return false;
  }
  return true;
}

}  // namespace conquest
