#include <SDL.h>
#include <SDL_opengl.h>
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/window_platform.hpp"
#include "sdl/panel_layout.hpp"
#include "sdl/replay_viewer.hpp"
#include "sdl/sdl_terminal.hpp"
#include "sdl/window_additions.hpp"

namespace conquest {

namespace {

// Hidden hooks for the window's tests and benchmarks: the file the window saves its last frame to
// at the end, and the report of when the first picture was shown.
constexpr const char* captureVariable = "CONQUEST_WINDOW_CAPTURE";
constexpr const char* traceVariable = "CONQUEST_WINDOW_TRACE";

struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererCloser {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

std::string cannotOpenWindow(const std::string& reason) {
  return "no window could be opened (" + reason + "); --headless runs without one";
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

// Whether a video driver can show the window to someone. SDL falls back to drivers that show
// nothing (no display at all, or a console with no keyboard to read), where the game would wait
// for keys that cannot come; those are used only when named in SDL_VIDEODRIVER.
bool showsWindow(std::string_view driver) {
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") return false;
  if (driver == "wayland") {
    // A compositor's socket is named by WAYLAND_DISPLAY as a path, or lives in XDG_RUNTIME_DIR;
    // with neither there is none to find (and the library would print its own complaint).
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return (display != nullptr && display[0] == '/') || (runtime != nullptr && runtime[0] != '\0');
  }
  if (driver == "KMSDRM" || driver == "kmsdrm") {
    // The console's keys come from the input devices; without one it can show but not be played.
    glob_t found{};
    bool readable = false;
    if (glob("/dev/input/event*", 0, nullptr, &found) == 0) {
      for (std::size_t i = 0; i < found.gl_pathc && !readable; ++i) {
        readable = access(found.gl_pathv[i], R_OK) == 0;
      }
    }
    globfree(&found);
    return readable;
  }
  return true;
}

// Starts SDL's video on the first driver that shows a window, or on the one the user named.
bool startVideo(std::string& error) {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    error = cannotOpenWindow(SDL_GetError());
    return false;
  }
  if (SDL_Init(0) != 0) {
    error = cannotOpenWindow(SDL_GetError());
    return false;
  }
  std::string tried;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || !showsWindow(driver)) continue;
    // Started as a subsystem, so that SDL_Quit closes it again.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (SDL_GetNumVideoDisplays() > 0) return true;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      SDL_SetError("no display");
    }
    tried += std::string(tried.empty() ? "" : ", ") + driver + ": " + SDL_GetError();
  }
  error =
      cannotOpenWindow(tried.empty() ? "no video driver shows a window" : "no display; " + tried);
  return false;
}

// The scale asked for, or the largest at which the window fits the display, with a line saying
// so; 0 (the largest that fits) as it is.
int fittingScale(Aspect aspect, bool panel, int scale, Size usable) {
  if (scale <= 0 || usable.width <= 0 || usable.height <= 0) return scale;
  const auto sizeAt = [&](int factor) {
    return panel ? initialWindowSizeWithPanel(aspect, factor, {})
                 : initialWindowSize(aspect, factor, {});
  };
  const Size asked = sizeAt(scale);
  if (asked.width <= usable.width && asked.height <= usable.height) return scale;
  const Size base = sizeAt(1);
  const int fits = std::max(1, std::min(usable.width / base.width, usable.height / base.height));
  if (fits >= scale) return scale;
  std::fprintf(stderr,
               "conquest: --scale %d makes a window of %d x %d, larger than the display's %d x %d; "
               "it opens at --scale %d\n",
               scale, asked.width, asked.height, usable.width, usable.height, fits);
  return fits;
}

// The window, its renderer and the terminal on them, closed in the reverse order.
class SdlWindow final : public WindowPlatform {
 public:
  SdlWindow() = default;
  ~SdlWindow() override {
    terminal_.reset();
    additions_.reset();
    renderer_.reset();
    window_.reset();
    SDL_Quit();
  }
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool open(const WindowOptions& options, std::string& error) {
    // The program handles its own high-DPI output, leaves the screen saver alone while it waits,
    // and notes the interrupt and terminate signals itself (stop_signals.hpp).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!startVideo(error)) return false;

    const Size usable = usableArea();
    // The window grows to hold the panel beside the picture.
    const int scale = fittingScale(options.aspect, !options.classic, options.scale, usable);
    const Size size = options.classic ? initialWindowSize(options.aspect, scale, usable)
                                      : initialWindowSizeWithPanel(options.aspect, scale, usable);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("conquest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.width, size.height, flags));
    if (!window_) {
      error = cannotOpenWindow(SDL_GetError());
      return false;
    }
    const Size smallest = initialWindowSize(options.aspect, 1, {});
    SDL_SetWindowMinimumSize(window_.get(), smallest.width / 2, smallest.height / 2);
    renderer_.reset(createRenderer(window_.get()));
    if (!renderer_) {
      error = cannotOpenWindow(SDL_GetError());
      return false;
    }
    terminal_ = std::make_unique<SdlTerminal>(window_.get(), renderer_.get(), options.aspect);
    terminal_->setWindowedSize(size);
    terminal_->traceFirstPicture(std::getenv(traceVariable) != nullptr);
    classic_ = options.classic;
    resumed_ = options.resume;
    aspect_ = options.aspect;
    return true;
  }

  Terminal& terminal() override { return *terminal_; }
  void resuming(bool running) override { terminal_->setResuming(running); }

  void follow(const GameFollower& follower, const MessageLog& log) override {
    if (classic_) return;
    forgetGame();
    // A resumed game says so in the panel; a new game after it is not resumed. A new game in the
    // same window keeps the tints the player chose.
    MidEndOptions options;
    options.resumed = resumed_;
    options.tints = tints_;
    additions_ =
        std::make_unique<WindowAdditions>(renderer_.get(), aspect_, follower, log, options);
    resumed_ = false;
    terminal_->setAdditions(additions_.get());
  }

  void keysKept(const std::string& gameKeys) override {
    if (additions_) additions_->keysKept(&gameKeys);
  }

  Action viewReplay(ReplayController& replay) override {
    ReplayViewer viewer(window_.get(), renderer_.get(), aspect_);
    const Action exit = viewer.run(replay);
    const bool continued = exit.kind == ActionKind::continueWith;
    closed_ = closed_ || viewer.closed();
    // The game's frame is drawn whole again when the window comes back to it.
    terminal_->redrawWhole();
    // Left: the last look at the viewer is the test hook's (a continued game's comes at its end).
    const char* capturePath = std::getenv(captureVariable);
    std::string error;
    if (!continued && capturePath != nullptr && !viewer.capture(capturePath, error)) {
      std::fprintf(stderr, "conquest: %s: %s\n", capturePath, error.c_str());
    }
    return exit;
  }

  bool closed() const override { return closed_; }

  void forgetGame() override {
    if (additions_) tints_ = additions_->tintMode();
    terminal_->setAdditions(nullptr);
    additions_.reset();
    terminal_->forgetPicture();
  }

  void statisticsKnown(StatisticsShown statistics) override {
    if (additions_) additions_->statisticsKnown(std::move(statistics));
  }

  Action gameEnded(bool won) override {
    // The game is over: the keys that choose what comes next are not the game's, nor recorded,
    // and a key that is no offer does nothing (the mid-end decides which is which).
    Action choice{ActionKind::leave};
    if (additions_ && won && !closed_) {
      terminal_->dropWaitingKeys();
      additions_->gameEnded(won);
      // None: closed, or a stop signal.
      if (const std::optional<Action> chosen = terminal_->holdForAction()) choice = *chosen;
    }
    if (const char* capturePath = std::getenv(captureVariable)) {
      std::string error;
      if (!terminal_->capture(capturePath, error)) {
        std::fprintf(stderr, "conquest: %s: %s\n", capturePath, error.c_str());
      }
    }
    return choice;
  }

 private:
  std::unique_ptr<SDL_Window, WindowCloser> window_;
  std::unique_ptr<SDL_Renderer, RendererCloser> renderer_;
  std::unique_ptr<WindowAdditions> additions_;
  std::unique_ptr<SdlTerminal> terminal_;
  bool classic_ = false;
  bool resumed_ = false;
  bool closed_ = false;             // the window was closed in the replay viewer
  TintMode tints_ = TintMode::off;  // the tints of the last game shown, for the next one
  Aspect aspect_ = Aspect::screen43;
};

}  // namespace

}  // namespace conquest

// The module's entry point (window_platform.hpp).
extern "C" __attribute__((visibility("default"))) conquest::WindowPlatform* conquest_open_window(
    int interfaceVersion, const char* programVersion, const conquest::WindowOptions* options,
    std::string* error) {
  if (interfaceVersion != conquest::windowInterfaceVersion ||
      std::strcmp(programVersion, CONQUEST_VERSION) != 0) {
    *error = std::string("the window module is from another build of conquest (") +
             CONQUEST_VERSION + "); --headless runs without one";
    return nullptr;
  }
  auto window = std::make_unique<conquest::SdlWindow>();
  if (!window->open(*options, *error)) return nullptr;
  return window.release();
}
