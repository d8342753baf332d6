#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "sdl/key_queue.hpp"
#include "sdl/panel_painter.hpp"
#include "sdl/tint_layer.hpp"
#include "view/game_view.hpp"
#include "view/panel_content.hpp"
#include "view/panel_layout.hpp"

namespace conquest {

// What the window shows around the game's picture for today's players: the panel beside it (the
// legend, the message log, the country under the pointer, the key hints, the summary at the end)
// and the highlights over the map; and what the mouse and F12 do. Everything comes from the
// core's reports and the game's state; the picture, and every key the game receives, stay as
// they were. Clicks type keys into the window's key queue, so a record holds them like typed keys.
class WindowAdditions {
 public:
  WindowAdditions(SDL_Renderer* renderer, Aspect aspect, const GameFollower& follower,
                  const MessageLog& log);
  ~WindowAdditions();
  WindowAdditions(const WindowAdditions&) = delete;
  WindowAdditions& operator=(const WindowAdditions&) = delete;

  // Takes the mouse's events and F12; true when the event was the additions' own. Keys that
  // clicks type go to `keys`.
  bool handle(const SDL_Event& event, KeyQueue& keys);
  // The picture's place in an output of this size.
  Rectangle picturePlace(Size output) const;
  // Whether something the additions show changed since they were last drawn.
  bool changed() const;
  // Draws the panel and the highlights over the frame in the renderer's output; the map's
  // highlights only while `board` (the graphics screen) is shown.
  void draw(Size output, bool board);
  // The renderer lost its textures.
  void texturesLost();
  // What the panel's notes say until the player's next key: the game was resumed, a picture
  // was saved in this file.
  void resumed();
  void pictureSaved(const std::string& file);

  // Shows the panel if F12 hid it: at the end of a game it holds the offers, which must be seen.
  void showPanel() {
    dirty_ = dirty_ || !panelShown_;
    panelShown_ = true;
  }

  // The sides' tints under the map's lines (Tab), painted into the picture's colours on the
  // board once the countries are dealt; the game's picture itself is never changed.
  TintLayer& tints() { return tints_; }
  // Changes whenever the tinted picture must be painted again: the mode, and while tints are
  // shown, anything the follower saw (an owner may have changed).
  std::pair<std::uint64_t, std::uint64_t> tintsVersion() const;
  void paintTints(const PixelBuffer& picture, PaintedPicture& painted) const;

 private:
  void compose(const PanelLayout& layout);
  std::optional<Size> outputOf(int windowX, int windowY, int& outX, int& outY) const;

  SDL_Renderer* renderer_;
  Aspect aspect_;
  const GameFollower& follower_;
  const MessageLog& log_;
  bool panelShown_ = true;
  bool board_ = false;
  ViewInputs inputs_;
  int scroll_ = 0;
  bool dirty_ = true;
  TintLayer tints_;

  // What the panel texture holds, to know when it must be composed again.
  std::uint64_t composedVersion_ = ~std::uint64_t{0};
  std::uint64_t composedLogVersion_ = ~std::uint64_t{0};
  int composedScroll_ = -1;
  PanelLayout composedLayout_;
  GameView view_;
  PanelPage page_;
  PanelPixels pixels_;
  SDL_Texture* texture_ = nullptr;
  Size textureSize_;
  PanelLayout drawnLayout_;
};

}  // namespace conquest
