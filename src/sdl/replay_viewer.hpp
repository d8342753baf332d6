#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midend/mid_end.hpp"
#include "replay/replay_controller.hpp"
#include "screen/key.hpp"
#include "sdl/panel_content.hpp"
#include "sdl/panel_layout.hpp"
#include "sdl/panel_painter.hpp"
#include "sdl/picture_renderer.hpp"

namespace conquest {

// The replay viewer in the window: the picture of the replay's frame, the viewer's panel beside
// it, and the viewer's keys (and clicks on the keys in the panel), which never reach a game. All
// that it shows and does comes from the ReplayController; this adds the window's clock, events
// and pixels. PrintScreen saves the frame's picture and Alt+Enter or F11 switch full screen, as
// in a game.
class ReplayViewer {
 public:
  ReplayViewer(SDL_Window* window, SDL_Renderer* renderer, Aspect aspect);
  ~ReplayViewer();
  ReplayViewer(const ReplayViewer&) = delete;
  ReplayViewer& operator=(const ReplayViewer&) = delete;

  // Shows `replay` until the player leaves it (closeViewer; also when the window is closed or a
  // stop signal comes) or continues from the frame shown (continueWith its keys), as the
  // mid-end decides from the viewer's keys.
  Action run(ReplayController& replay);

  // Whether the window was closed while the viewer showed.
  bool closed() const { return closed_; }

  // Draws the viewer's frame again and saves it as a BMP file of the output's size (a hook for
  // tests of the window).
  bool capture(const std::string& path, std::string& error);

 private:
  using Clock = std::chrono::steady_clock;

  double now() const;
  // Handles one event; the mid-end's actions when it ends the viewer.
  Actions handle(const SDL_Event& event);
  Actions command(Key key);
  void toggleFullscreen();
  void savePicture() const;
  // Draws and presents the frame if anything shown changed.
  void draw();
  // Draws the frame without presenting it, if anything shown changed or `always`; true when drawn.
  bool drawFrame(bool always);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  Aspect aspect_;
  PictureRenderer pictureRenderer_;
  std::unique_ptr<PaintedPicture> painted_;
  ReplayController* replay_ = nullptr;
  Clock::time_point start_;
  bool closed_ = false;
  bool frameNeeded_ = true;
  std::uint64_t drawnVersion_ = ~std::uint64_t{0};
  PanelLayout drawnLayout_;
  PanelPage page_;
  PanelPixels pixels_;
  SDL_Texture* panel_ = nullptr;
  Size panelSize_;
};

}  // namespace conquest
