#pragma once

#include <string>
#include <string_view>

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

  // The whole regular file `name`, read as openFile opens it. False with a one-line reason in
  // `error` (and errno ENOENT when there is no such file).
  bool readFile(const std::string& name, std::string& bytes, std::string& error) const;
  // Writes `bytes` as the whole content of `name`: into "NAME.new" in the folder (never through a
  // link), renamed over `name` once written and flushed, so that `name` is never seen in part.
  bool replaceFile(const std::string& name, std::string_view bytes, std::string& error) const;
  // Waits for the folder's own lock and holds it until the folder is closed: the programs that
  // write its files take turns by it.
  bool lock(std::string& error) const;

 private:
  int descriptor_ = -1;
  std::string path_;
};

}  // namespace conquest
