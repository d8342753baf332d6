#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "session/resume_terminal.hpp"

namespace conquest {

// A key record in a file: each key's text is written at once, whole or not at all, so a game
// that ends at any moment is recorded up to its last key and the record always reads as a key
// script. The file is opened only when open() is called (the window opens it once it shows),
// truncated for a new game or appended to for a resumed one. The first failure is reported on
// standard error as "conquest: <failure>: <reason>" and ends the recording (a key written in
// part is cut off again); failed() tells afterwards. A stop signal noted while the record waits
// for a FIFO's reader ends the recording without a word: the program is ending.
class RecordFile final : public KeySink {
 public:
  RecordFile(std::string path, std::string failure);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // shared: a file named on the command line, which is what it finally names (a link is
  // followed; a FIFO or a device is written as it is).
  // exclusive: the last game's file, kept in a state folder of the user's own (StateFolder): it
  // is never a link followed, must be a regular file, and is locked while it is open, so that a
  // second window finds it kept by the first and records nothing rather than mixing its keys
  // into the first one's.
  enum class Sharing { shared, exclusive };

  // False (reported) when the file cannot be opened, or, exclusive, is kept by another program.
  bool open(bool append, Sharing sharing = Sharing::shared);
  bool write(std::string_view scriptText) override;

  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  bool openExclusive(bool append);
  void fail(const std::string& reason);
  void close();

  std::string path_;
  std::string failure_;
  int fd_ = -1;
  bool regular_ = false;  // a regular file, which a key written in part can be cut back in
  off_t whole_ = 0;       // its size up to the last key written whole
  bool failed_ = false;
};

}  // namespace conquest
