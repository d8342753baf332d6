#include "host/state_folder.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace conquest {

std::string lastGamePath(std::string& error) {
  std::filesystem::path folder;
  const char* state = std::getenv("XDG_STATE_HOME");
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

bool makeStateFolder(const std::string& file, std::string& error) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make the folder '" + made.string() + "': " + std::strerror(errno);
      return false;
    }
  }
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = "'" + folder.string() + "' is not a folder";
    return false;
  }
  return true;
}

}  // namespace conquest
