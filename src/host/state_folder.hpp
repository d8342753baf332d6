#pragma once

#include <string>

namespace conquest {

// The file the window keeps every game's keys in as they are typed, for --resume:
// $XDG_STATE_HOME/conquest/last-game.keys, or ~/.local/state/conquest/last-game.keys when the
// variable is unset, empty or not an absolute path. Empty, with the reason in `error`, when
// neither XDG_STATE_HOME nor HOME is usable.
std::string lastGamePath(std::string& error);

// The open folder a state file is kept in; closed when destroyed.
class StateFolder {
 public:
  StateFolder() = default;
  ~StateFolder();
  StateFolder(const StateFolder&) = delete;
  StateFolder& operator=(const StateFolder&) = delete;

  // Opens the folder of `file`; with `make`, makes it and any folder missing above it with mode
  // 0700 first. The folder is used only when it belongs to this user and no one else may write
  // it (a link to it must be the user's own too): then no one else can put a file or a link in
  // its place. False with a one-line reason in `error`, and `missing` telling whether the folder
  // is simply not there.
  bool open(const std::string& file, bool make, std::string& error, bool* missing = nullptr);

  // Opens the file `name` in the folder with `flags` (O_RDONLY or O_WRONLY | O_CREAT, ...),
  // never following a link and never waiting (a FIFO without a reader or writer is no state
  // file): it must be a regular file. Returns its descriptor, or -1 with errno set and a
  // one-line reason in `error` (ENOENT: there is no such file).
  int openFile(const std::string& name, int flags, std::string& error) const;

 private:
  int descriptor_ = -1;
  std::string path_;
};

}  // namespace conquest
