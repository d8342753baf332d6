/*
 * Runs a replay in its own event loop: each round moves the replay on by the viewer's clock, draws
 * if something changed, and sleeps until the next step is due or an event comes. Keys, typed text
 * and clicks on the panel's keys all go through command(), and the first non-empty list of actions
 * ends the loop. A frame is the picture, drawn by the picture renderer, and the panel's texture
 * copied beside it. The replay's version, the layout and frameNeeded_ decide whether a frame is
 * due. Commands and drawing use the controller that run() stores, so run() comes first.
 */
#include "sdl/replay_viewer.hpp"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "host/stop_signals.hpp"
#include "screen/picture.hpp"
#include "sdl/key_queue.hpp"
#include "sdl/key_translation.hpp"
#include "sdl/replay_panel.hpp"
#include "sdl/screenshot_file.hpp"

namespace conquest {

namespace {

// The longest the viewer sleeps without looking round, so that a signal ends it at once.
constexpr double longestSleepMs = 100;

}  // namespace

ReplayViewer::ReplayViewer(SDL_Window* window, SDL_Renderer* renderer, Aspect aspect)
    : window_(window),
      renderer_(renderer),
      aspect_(aspect),
      pictureRenderer_(renderer, aspect),
      painted_(std::make_unique<PaintedPicture>()),
      start_(Clock::now()) {}

// Only the panel's texture is released here; the window and the renderer stay with the caller. The
// renderer must still exist, since destroying it frees its textures too.
ReplayViewer::~ReplayViewer() {
  if (panel_ != nullptr) SDL_DestroyTexture(panel_);
}

// Milliseconds since the viewer was made, on a steady clock, so a change of the system's time does
// not disturb the replay. The replay's due times and the viewer's keys are on this same scale.
double ReplayViewer::now() const {
  return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

Action ReplayViewer::run(ReplayController& replay) {
  // The pointer stays set after the loop ends, which lets capture() draw later; the controller
  // must live as long as that is used.
  replay_ = &replay;
  SDL_StartTextInput();
  // Clicks on the panel's keys work them; the game's own window has no use for the mouse.
  const Uint8 clicks = SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
  Actions exit;
  while (exit.empty() && !closed_ && stopSignal() == 0) {
    replay_->advance(now());
    draw();
    double wait = longestSleepMs;
    if (const std::optional<double> due = replay_->nextDue()) {
      // A step due in 40 ms sleeps 40, one overdue sleeps 0, and one due in 5000 ms sleeps 100 and
      // goes round again.
      wait = std::clamp(*due - now(), 0.0, longestSleepMs);
    }
    SDL_Event event;
    // The cast cuts off fractions, so 0.999 rounds up: 16.2 ms waits 17. Without it the last part
    // of a millisecond would wait 0 and the loop would spin.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait + 0.999)) != 0) {
      // The events already waiting are handled before the next draw, so a burst of them costs one
      // frame. Once one ends the viewer, the rest stay in SDL's queue.
      exit = handle(event);
      while (exit.empty() && SDL_PollEvent(&event) != 0) exit = handle(event);
    }
  }
  SDL_EventState(SDL_MOUSEBUTTONDOWN, clicks);
  // Closing the window and a stop signal leave no action, so closeViewer stands in for them.
  return exit.empty() ? Action{ActionKind::closeViewer} : exit.front();
}

Actions ReplayViewer::command(Key key) {
  return MidEnd::viewerKey(*replay_, key, now());
}

Actions ReplayViewer::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN:
      // The window's own commands are taken out before the replay's keys. Repeats of a held key
      // are swallowed, or holding it would switch full screen back and forth.
      switch (windowCommand(event.key.keysym)) {
        case WindowCommand::toggleFullscreen:
          if (event.key.repeat == 0) toggleFullscreen();
          return {};
        case WindowCommand::saveScreenshot:
          if (event.key.repeat == 0) savePicture();
          return {};
        case WindowCommand::none:
          break;
      }
      if (const std::optional<Key> key = keyFromKeysym(event.key.keysym)) return command(*key);
      break;
    case SDL_TEXTINPUT: {
      // One text event can carry several characters; they are worked in order, and those after one
      // that ends the viewer are dropped.
      KeyQueue typed;
      queueText(event.text.text, typed);
      while (const std::optional<Key> key = typed.pop()) {
        Actions exit = command(*key);
        if (!exit.empty()) return exit;
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // The output pixel under the pointer (they differ on high-DPI screens).
      Size output;
      int width = 0, height = 0;
      if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) break;
      SDL_GetWindowSize(window_, &width, &height);
      if (width <= 0 || height <= 0) break;
      // From window units to output pixels: in a window 800 wide with an output of 1600, x 300
      // becomes 600. The wide type keeps the product from overflowing.
      const long long x = static_cast<long long>(event.button.x) * output.width / width;
      const long long y = static_cast<long long>(event.button.y) * output.height / height;
      // The same layout as drawFrame computes, so the cells hit are the cells drawn.
      const PanelLayout layout = panelLayout(aspect_, output, true);
      const double cellWidth = layout.cellWidth(), cellHeight = layout.cellHeight();
      // Tested before the division, because the cast cuts towards zero and would take a click just
      // left of or above the text for column or row 0.
      if (x < layout.text.x || y < layout.text.y || cellWidth <= 0) break;
      if (const std::optional<Key> key =
              keyAt(page_, static_cast<int>((y - layout.text.y) / cellHeight),
                    static_cast<int>((x - layout.text.x) / cellWidth))) {
        return command(*key);
      }
      break;
    }
    case SDL_RENDER_DEVICE_RESET:
      // The texture is lost with the device. Forgetting the drawn version makes the next frame
      // repaint picture and panel; the case then goes on so that the picture's renderer is told as
      // well.
      if (panel_ != nullptr) SDL_DestroyTexture(panel_);
      panel_ = nullptr;
      drawnVersion_ = ~std::uint64_t{0};
      [[fallthrough]];
    default:
      handleWindowEvent(event, pictureRenderer_, closed_, frameNeeded_);
      break;
  }
  return {};
}

void ReplayViewer::toggleFullscreen() {
  // The window is asked rather than a stored state. The desktop kind of full screen includes this
  // flag's bit, so the test holds for it too.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  frameNeeded_ = true;
}

void ReplayViewer::savePicture() const {
  std::string error;
  // Saves the game's picture alone, without the panel or the window's scaling.
  const std::string name = saveScreenshot(replay_->game().screen.picture(), error);
  if (name.empty()) {
    std::fprintf(stderr, "conquest: the picture could not be saved: %s\n", error.c_str());
    return;
  }
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);
}

bool ReplayViewer::capture(const std::string& path, std::string& error) {
  int width = 0;
  int height = 0;
  if (replay_ == nullptr || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    error = replay_ == nullptr ? "no replay shown" : SDL_GetError();
    return false;
  }
  drawFrame(true);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  // The chain stops at the first failure, so a null surface is never read. The pixels are read
  // before the present below, after which SDL does not promise the output's contents.
  const bool saved = surface != nullptr &&
                     SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                          surface->pixels, surface->pitch) == 0 &&
                     SDL_SaveBMP(surface, path.c_str()) == 0;
  // Read before the calls that follow, which could replace SDL's message.
  if (!saved) error = SDL_GetError();
  if (surface != nullptr) SDL_FreeSurface(surface);
  SDL_RenderPresent(renderer_);
  return saved;
}

void ReplayViewer::draw() {
  if (drawFrame(false)) SDL_RenderPresent(renderer_);
}

bool ReplayViewer::drawFrame(bool always) {
  Size output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return false;
  const PanelLayout layout = panelLayout(aspect_, output, true);
  const bool changed = replay_->version() != drawnVersion_;
  if (!changed && !frameNeeded_ && !always && layout == drawnLayout_) return false;

  const Picture& picture = replay_->game().screen.picture();
  const bool textScreen = picture.mode() == DisplayMode::text;
  // A resize or an exposure alone reuses the picture painted before.
  if (changed) {
    paintPicture(picture.pixels(), textScreen, *painted_);
    pictureRenderer_.setPicture(*painted_);
  }
  // The text screen's cursor shows steadily where the game left it.
  std::optional<Overlay> cursor;
  if (textScreen && picture.textCursorVisible()) {
    if (const std::optional<Rectangle> pixels =
            textCursorPixels(picture.cursorRow(), picture.cursorColumn())) {
      cursor = Overlay{*pixels, foregroundColour(true)};
    }
  }
  pictureRenderer_.setPlace(layout.picture);
  pictureRenderer_.drawFrame(cursor, true);

  if (layout.columns > 0 && layout.rows > 0) {
    // An exposed window only needs the existing texture copied again. The page is kept as a member
    // because clicks are looked up in it.
    if (changed || layout != drawnLayout_ || panel_ == nullptr) {
      page_ = composeReplayPanel(*replay_, PanelView{layout.columns, layout.rows, 0});
      paintPanel(page_, {}, 0, {}, layout.columns, layout.rows, layout.font, pixels_);
      const Size size{pixels_.width, pixels_.height};
      if (panel_ == nullptr || size != panelSize_) {
        if (panel_ != nullptr) SDL_DestroyTexture(panel_);
        // This format has 32 bits a pixel and ignores the top one of the four bytes, which fits
        // pixels of 0xFFRRGGBB.
        panel_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   size.width, size.height);
        panelSize_ = size;
      }
      // The text is drawn in whole font pixels: it is never smoothed.
      if (panel_ != nullptr) SDL_SetTextureScaleMode(panel_, SDL_ScaleModeNearest);
      if (panel_ != nullptr) {
        SDL_UpdateTexture(
            panel_, nullptr, pixels_.pixels.data(),
            static_cast<int>(static_cast<std::size_t>(size.width) * sizeof(std::uint32_t)));
      }
    }
    if (panel_ != nullptr) {
      const SDL_Rect destination{layout.text.x, layout.text.y, layout.text.width,
                                 layout.text.height};
      SDL_RenderCopy(renderer_, panel_, nullptr, &destination);
    }
  }
  // Noted only once a frame was drawn: when the output's size cannot be read, the change stays
  // pending for the next round.
  drawnVersion_ = replay_->version();
  drawnLayout_ = layout;
  frameNeeded_ = false;
  return true;
}

}  // namespace conquest
