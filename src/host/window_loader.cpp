/*
 * Finds the window module on disk, loads it and has it open the window. openWindow learns the
 * program's location from /proc/self/exe, and windowModulePlaces turns that into an ordered list
 * of candidates. The first one that exists decides: if it fails to load, later places are not
 * tried. Failures found here return null with a reason that points to --headless.
 */
#include "host/window_loader.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

// Where an installation keeps its libraries, relative to its prefix (from the build).
#ifndef CONQUEST_INSTALL_LIBDIR
#define CONQUEST_INSTALL_LIBDIR "lib"
#endif
#ifndef CONQUEST_LIBRARY_ARCHITECTURE
#define CONQUEST_LIBRARY_ARCHITECTURE ""
#endif
#ifndef CONQUEST_VERSION
#define CONQUEST_VERSION ""
#endif

namespace conquest {

std::vector<std::string> windowModulePlaces(const std::string& program) {
  const std::filesystem::path folder = std::filesystem::path(program).parent_path();
  std::vector<std::string> places{(folder / windowModuleName).string()};
  for (const char* libdir :
       {CONQUEST_INSTALL_LIBDIR, "lib", "lib/" CONQUEST_LIBRARY_ARCHITECTURE}) {
    const std::filesystem::path libraryFolder(libdir);
    // An absolute folder is skipped because joining it with / would discard the installation's
    // prefix.
    if (libraryFolder.empty() || libraryFolder.is_absolute() || *libdir == '\0') continue;
    const std::string place =
        (folder.parent_path() / libraryFolder / "conquest" / windowModuleName).lexically_normal();
    // Paths are compared after normalizing, so spellings of one folder merge. For
    // /usr/bin/conquest with the default macros, "lib", "lib" and "lib/" all give
    // /usr/lib/conquest/conquest-window.so, which is listed once.
    bool known = false;
    for (const std::string& other : places) known = known || other == place;
    if (!known) places.push_back(place);
  }
  return places;
}

std::unique_ptr<WindowPlatform> openWindow(const WindowOptions& options, std::string& error) {
  std::error_code failed;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    error = "the program's own location is unknown (" + failed.message() +
            "), so its window is "
            "not found; --headless runs without one";
    return nullptr;
  }
  const std::vector<std::string> places = windowModulePlaces(program.string());
  for (const std::string& place : places) {
    if (!std::filesystem::exists(place, failed)) continue;
    // Every symbol bound at once: a module that does not fit this program fails here, in order.
    void* module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      // Read once into a variable, since dlerror clears its message when called.
      const char* reason = dlerror();
      error = "the window module could not be loaded (" + std::string(reason ? reason : place) +
              "); --headless runs without one";
      return nullptr;
    }
    // The module stays loaded to the end: the window it opens lives until then.
    const auto open = reinterpret_cast<OpenWindowFunction>(dlsym(module, windowEntryPoint));
    if (open == nullptr) {
      error = "the window module " + place + " has no entry point; --headless runs without one";
      return nullptr;
    }
    // The unique_ptr takes ownership of the raw pointer. The version arguments let the module
    // refuse a program of another build; it then returns null, having written `error` itself.
    std::unique_ptr<WindowPlatform> window(
        open(windowInterfaceVersion, CONQUEST_VERSION, &options, &error));
    return window;
  }
  // Reached only when none of the places exists, so the message lists them all.
  std::string looked;
  for (const std::string& place : places) looked += (looked.empty() ? "" : ", ") + place;
  error = "the window is not installed (no " + looked + "); --headless runs without one";
  return nullptr;
}

}  // namespace conquest
