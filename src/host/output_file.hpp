#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace conquest {

// Output files of a run (the dump, the screenshot). An output path is first resolved to what it
// finally names, every link followed:
// - a regular file, existing or new, is written whole to a temporary file with a short name in
//   the target's own folder and renamed over the target, so no partial file is ever left behind,
//   a link stays a link, and a replaced file keeps its permission bits;
// - anything else (a device such as /dev/null, a FIFO, a terminal) is opened as it is and written
//   directly, never created, truncated or replaced;
// - /dev/stdout, /dev/fd/N and /proc/self/fd/N stand for the program's open descriptor N, which
//   is written as it is; "-" is standard output.

// What an output path finally names.
struct OutputTarget {
  enum class Kind { file, device, descriptor } kind = Kind::file;
  std::string path;       // file: the absolute path of the regular file; device: the path to open
  int descriptor = -1;    // descriptor: the program's own open descriptor
  bool exists = false;    // file: whether it exists already
  struct stat status {};  // file that exists, device: its status
  bool untrustedLink = false;  // refused (EACCES): a link that the kernel's rule would not follow
};

// Resolves `path`; returns 0, or the errno value that stops it (a folder gives EISDIR, a missing
// folder ENOENT, a loop of links ELOOP). A link in a sticky folder that others may write (such as
// /tmp), made by neither this user nor the folder's owner, is not followed: the kernel refuses to
// follow such a link for an open of its name (fs.protected_symlinks), and one planted by another
// user must not redirect an output to a file of this user's. It gives EACCES, with
// `untrustedLink` set.
int resolveOutput(const std::string& path, OutputTarget& target);

// What `path` finally names, for telling whether two paths name the same file: a regular file by
// its device and inode, a file not made yet by its folder's device and inode and its name (so
// that one folder seen through two paths, a bind mount, is one folder), an open descriptor that is
// not a regular file by its number ("-" stands for `standardDescriptor`). A device or a FIFO, which
// several outputs may share, and a path that cannot be resolved have none.
std::optional<std::string> fileIdentity(const std::string& path, int standardDescriptor);

// Checks, before anything is run, that `path` can be written: it is not a directory, an existing
// file is writable, and a new file can be created in the target's folder (tried with a temporary
// file that is removed again). Returns false with a one-line reason in `error`.
bool checkWritable(const std::string& path, std::string& error);

// Writes `bytes` as the whole content of `path`; "-" writes to standard output. Ctrl+C and the
// terminate and hang-up signals are held back while a temporary file exists.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// An output written as it is made (a headless run's transcript), by the rules above: a regular
// file goes to a temporary file in its folder, renamed over the target at `commit`, so that the
// name never holds a part; a descriptor or a device is written as the text comes, in blocks.
// The text is not kept, so a long run takes no more memory for it. A stop signal that ends the
// program at once removes the temporary file first (removeAtStop); one not committed is removed
// when the object goes.
class StreamedOutput {
 public:
  StreamedOutput() = default;
  ~StreamedOutput();
  StreamedOutput(const StreamedOutput&) = delete;
  StreamedOutput& operator=(const StreamedOutput&) = delete;

  // Opens `path` for writing ("-" is standard output); false with a one-line reason in `error`.
  bool open(const std::string& path, std::string& error);
  // More of the content. A failure is kept and said by `commit`; nothing more is written then.
  void write(std::string_view bytes);
  // The rest written and the file put in place; false with a one-line reason in `error`.
  bool commit(std::string& error);

 private:
  bool flush();
  void discard();

  std::string path_;       // as given, for messages
  std::string target_;     // a regular file's resolved path
  std::string temporary_;  // its temporary file, while there is one
  int fd_ = -1;
  bool closeFd_ = false;  // a descriptor of its own (not the program's)
  bool standardOutput_ = false;
  std::string buffer_;
  int failure_ = 0;
};

}  // namespace conquest
