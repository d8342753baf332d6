#include "platform/sdl/window_main.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "platform/fan_out_observer.hpp"
#include "platform/game_follower.hpp"
#include "platform/key_script.hpp"
#include "platform/key_watcher.hpp"
#include "platform/message_log.hpp"
#include "platform/output_file.hpp"
#include "platform/panel_layout.hpp"
#include "platform/sdl/sdl_terminal.hpp"
#include "platform/sdl/window_additions.hpp"
#include "play/play.hpp"

namespace conquest {

namespace {

// Exit statuses of the window: 1 when no window can be opened, 2 for unusable files.
constexpr int noWindow = 1;
constexpr int badInput = 2;

// Hidden hooks for the window's tests and benchmarks: the file the window saves its last frame to
// at the end, and the report of when the first picture was shown.
constexpr const char* captureVariable = "CONQUEST_WINDOW_CAPTURE";
constexpr const char* traceVariable = "CONQUEST_WINDOW_TRACE";

// Recording into the script being resumed adds the new keys to it: the keys it holds are kept as
// they are, so closing the window during the replay loses none of them.
bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return a != "-" && std::filesystem::equivalent(a, b, ignored);
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};
struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererCloser {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

int cannotOpenWindow() {
  std::fprintf(stderr, "conquest: no window could be opened (%s); --headless runs without one\n",
               SDL_GetError());
  return noWindow;
}

// The usable area of the first display, for the size of the window at start.
Size usableArea() {
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0) return {bounds.w, bounds.h};
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
  return {};
}

// Whether the renderer draws with OpenGL rasterised in software (Mesa's llvmpipe and the like, as
// on a machine without a graphics driver or on a virtual X server).
bool softwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const auto* name = reinterpret_cast<const char*>(getString(GL_RENDERER));
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// Whether the machine plainly has no graphics device: on Linux every hardware OpenGL driver works
// through a device node (/dev/dri for the kernel's drivers, /dev/nvidia* for NVIDIA's own), so
// without one OpenGL can only be rasterised in software. Elsewhere nothing is assumed.
bool noGraphicsDevice() {
#ifdef __linux__
  std::error_code ignored;
  if (std::filesystem::exists("/dev/dri", ignored)) return false;
  for (const char* node : {"/dev/nvidia0", "/dev/nvidiactl"}) {
    if (std::filesystem::exists(node, ignored)) return false;
  }
  return true;
#else
  return false;
#endif
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer;
}

// A renderer for the window: the accelerated one, unless it rasterises in software. Then SDL's own
// software renderer writing straight to the window costs a fraction of the CPU for every frame
// (a whole OpenGL frame in software costs tens of milliseconds however little changed). Without a
// graphics device the software renderer is taken at once: loading and probing a software OpenGL
// only to drop it costs about 100 ms before the first picture. A renderer chosen through
// SDL_RENDER_DRIVER is always tried as it stands.
SDL_Renderer* createRenderer(SDL_Window* window) {
  const bool driverChosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  SDL_Renderer* renderer = nullptr;
  if (!driverChosen && noGraphicsDevice()) {
    renderer = createSoftwareRenderer(window);
  } else {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer != nullptr && !driverChosen && softwareOpenGl(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = createSoftwareRenderer(window);
    }
  }
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

}  // namespace

int runWindow(const WindowOptions& options) {
  std::vector<Key> script;
  if (!options.keysFile.empty()) {
    std::string error;
    if (!loadKeyScript(options.keysFile, script, error)) {
      std::fprintf(stderr, "conquest: %s\n", error.c_str());
      return badInput;
    }
  }
  KeyRecord record;
  std::unique_ptr<std::FILE, FileCloser> recordFile;
  if (!options.recordFile.empty()) {
    const bool resumed =
        !options.keysFile.empty() && sameFile(options.keysFile, options.recordFile);
    recordFile.reset(std::fopen(options.recordFile.c_str(), resumed ? "ab" : "wb"));
    if (!recordFile) {
      std::fprintf(stderr, "conquest: cannot write the key record %s: %s\n",
                   options.recordFile.c_str(), std::strerror(errno));
      return badInput;
    }
    record = {recordFile.get(), options.recordFile, !resumed};
  }

  // The program handles its own high-DPI output and leaves the screen saver alone while it waits.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return cannotOpenWindow();
  SdlSession session;

  const Size usable = usableArea();
  // The window grows to hold the panel beside the picture.
  const Size size = options.classic
                        ? initialWindowSize(options.aspect, options.scale, usable)
                        : initialWindowSizeWithPanel(options.aspect, options.scale, usable);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SDL_Window, WindowCloser> window(SDL_CreateWindow(
      "conquest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
  if (!window) return cannotOpenWindow();
  const Size smallest = initialWindowSize(options.aspect, 1, {});
  SDL_SetWindowMinimumSize(window.get(), smallest.width / 2, smallest.height / 2);
  std::unique_ptr<SDL_Renderer, RendererCloser> renderer(createRenderer(window.get()));
  if (!renderer) return cannotOpenWindow();

  auto terminal = std::make_unique<SdlTerminal>(window.get(), renderer.get(), options.aspect,
                                                std::move(script), record);
  terminal->setWindowedSize(size);
  terminal->traceFirstPicture(std::getenv(traceVariable) != nullptr);
  // The reports go to the message log and to what the panel and the highlights follow.
  FanOutObserver observers;
  MessageLog log;
  KeyWatcher watcher(*terminal);
  auto game = std::make_unique<Game>(watcher, &observers);
  GameFollower follower(*game);
  observers.add(log);
  observers.add(follower);
  watcher.watch([&follower](Key key) { follower.keyTaken(key); });
  std::unique_ptr<WindowAdditions> additions;
  if (!options.classic) {
    additions = std::make_unique<WindowAdditions>(renderer.get(), options.aspect, follower, log);
    terminal->setAdditions(additions.get());
  }
  Outcome outcome;
  try {
    // The window plays one whole game: there is no limit on the cycles.
    outcome = runGame(*game, std::numeric_limits<int>::max());
  } catch (const StopRequest&) {
    // The window was closed or a signal came; the game has nothing to finish.
    outcome.ending = Ending::windowClosed;
  }
  game->screen.reportMessageRows();  // the messages still on the screen end the log
  // The last board and the summary stay until a key or the window's close; the game is over, so
  // the key is not recorded.
  if (additions && outcome.ending == Ending::victory) {
    terminal->holdUntilKey();
  }
  int status = 0;
  std::string error;
  if (!options.transcriptFile.empty() &&
      !writeWholeFile(options.transcriptFile, log.transcript(), error)) {
    std::fprintf(stderr, "conquest: %s\n", error.c_str());
    status = 1;
  }

  if (const char* capturePath = std::getenv(captureVariable)) {
    std::string error;
    if (!terminal->capture(capturePath, error)) {
      std::fprintf(stderr, "conquest: %s: %s\n", capturePath, error.c_str());
    }
  }
  return status;
}

}  // namespace conquest
