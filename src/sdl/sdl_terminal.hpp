#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "midend/actions.hpp"
#include "screen/terminal.hpp"
#include "sdl/key_queue.hpp"
#include "sdl/picture_renderer.hpp"
#include "view/picture_paint.hpp"

namespace conquest {

class WindowAdditions;

// The game's terminal in a desktop window. The game runs on this thread and calls in; the window's
// events are handled inside every call, so the window repaints, moves, resizes and closes during
// every wait and pause, and keys pressed at any time wait in the queue. Waits block on the
// window's events instead of spinning. Closing the window, or an interrupt or terminate signal
// (noted by stopSignal()), throws StopRequest out of the next call.
class SdlTerminal final : public Terminal {
 public:
  SdlTerminal(SDL_Window* window, SDL_Renderer* renderer, Aspect aspect);

  void present(const Picture& picture) override;
  Key waitKey() override;
  void pause(int steps) override;

  // Draws the current picture, the text cursor in its visible phase, and saves what the renderer
  // drew as a BMP file of the output's size (a hook for tests of the window).
  bool capture(const std::string& path, std::string& error);

  // While the game resumes from its scripted keys, frames are shown at most at a steady rate, so
  // that it runs at the speed of the game and not of the renderer.
  void setResuming(bool running) { resuming_ = running; }

  std::size_t keysWaiting() const { return keyboard_.size(); }
  std::uint64_t framesShown() const { return framesShown_; }

  // The size the window returns to when it leaves full screen (for a window started in it).
  void setWindowedSize(Size size) { windowedSize_ = size; }

  // Shows the panel and the highlights of `additions` around the picture and hands them the
  // mouse's events and F12 (none: the window as the game was made, with no mouse).
  void setAdditions(WindowAdditions* additions);

  // Shows the last picture until the player's keys or clicks make the additions' mid-end give an
  // action other than typing (an offer at the end of a game, after it is over; nothing reaches
  // the game or a record). None when the window was closed or a stop signal came, or without
  // additions.
  std::optional<Action> holdForAction();
  // Forgets the keys typed and not yet taken (before the end of a game, so that none of them
  // makes a choice at its end).
  void dropWaitingKeys();
  // Lets go of the picture last presented (its game is going); the frame keeps showing it.
  // The next game's pictures are counted anew: its first is always painted.
  void forgetPicture() {
    picture_ = nullptr;
    shownAny_ = false;
  }
  // Draws the whole frame again at the next chance (another view, the replay viewer, drew over it).
  void redrawWhole() { frameNeeded_ = true; }

  // When set, the wall-clock time of the first frame that shows a picture of the game is written
  // to standard error (a hook for measuring the start-up).
  void traceFirstPicture(bool on) { traceFirstPicture_ = on; }

 private:
  using Clock = std::chrono::steady_clock;

  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& event);
  void pumpEvents();
  // Waits for the window's events until `until` (or earlier, to blink the cursor or to notice a
  // signal), handling those that come.
  void waitEvents(Clock::time_point until);
  void stopIfClosed() const;
  bool cursorBlinking() const;
  // Shows the picture if it or the window changed; while resuming at most at its frame rate.
  void show();
  // Returns the one part of the output it changed when only the cursor's places were mended.
  std::optional<Rectangle> drawFrame(bool cursorOn, bool whole);
  // Presents the frame drawn; only the `mended` part when that is all that changed.
  void presentFrame(const std::optional<Rectangle>& mended);
  void toggleFullscreen();
  void savePicture() const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  PictureRenderer pictureRenderer_;
  std::unique_ptr<PaintedPicture> painted_;

  const Picture* picture_ = nullptr;  // the one the game last presented
  bool shownAny_ = false;
  std::uint64_t shownVersion_ = 0;
  using TintsVersion = std::pair<std::uint64_t, std::uint64_t>;
  TintsVersion shownTints_{};  // the additions' tints the painted picture holds
  bool shownCursor_ = false;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool frameNeeded_ = true;  // the window was exposed, resized or lost its textures
  Clock::time_point lastFrame_{};
  Clock::time_point blinkStart_;
  std::uint64_t framesShown_ = 0;

  KeyQueue keyboard_;
  bool resuming_ = false;
  Size windowedSize_;  // before the switch to full screen
  bool closed_ = false;
  bool traceFirstPicture_ = false;
  WindowAdditions* additions_ = nullptr;
};

}  // namespace conquest
