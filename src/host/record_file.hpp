#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "session/replay_terminal.hpp"

namespace conquest {

// A key record in a file: each key's text is written and flushed at once, so a game that ends at
// any moment is recorded up to its last key. The file is opened only when open() is called (the
// window opens it once it shows), truncated for a new game or appended to for a resumed one. The
// first failure is reported on standard error as "conquest: <failure>: <reason>" and ends the
// recording; failed() tells afterwards.
class RecordFile final : public KeySink {
 public:
  RecordFile(std::string path, std::string failure);

  // Whether other programs may write the file at the same time. An exclusive record is locked
  // while it is open: a second window finds it kept by the first and records nothing, rather
  // than mixing its keys into the first one's.
  enum class Sharing { shared, exclusive };

  // False (reported) when the file cannot be opened, or, exclusive, is kept by another program.
  bool open(bool append, Sharing sharing = Sharing::shared);
  bool write(std::string_view scriptText) override;

  bool failed() const { return failed_; }
  const std::string& path() const { return path_; }

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  void fail(const char* reason);

  std::string path_;
  std::string failure_;
  std::unique_ptr<std::FILE, Closer> file_;
  bool failed_ = false;
};

}  // namespace conquest
