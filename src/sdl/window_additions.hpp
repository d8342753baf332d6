#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "midend/mid_end.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "sdl/advice_thread.hpp"
#include "sdl/key_queue.hpp"
#include "sdl/panel_content.hpp"
#include "sdl/panel_layout.hpp"
#include "sdl/panel_painter.hpp"
#include "sdl/tint_layer.hpp"

namespace conquest {

// What the window shows around the game's picture for today's players: the panel beside it (the
// legend, the message log, the country under the pointer, the key hints, the summary at the end)
// and the highlights over the map; and the window's side of the mid-end (midend/mid_end.hpp): the
// mouse, Tab, the keys typed and PrintScreen are handed to it, and what it describes is laid out
// and painted, the actions it gives carried out. The picture, and every key the game receives,
// stay as they were. Clicks type keys into the window's key queue, so a record holds them like
// typed keys.
class WindowAdditions {
 public:
  WindowAdditions(SDL_Renderer* renderer, Aspect aspect, const GameFollower& follower,
                  const MessageLog& log, MidEndOptions options = {});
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
  // A key typed for the game (translated from the keyboard): what the mid-end makes of it goes to
  // `keys`.
  void keyTyped(Key key, KeyQueue& keys);
  // A picture was saved in this file (the panel's notes say so until the player's next key).
  void pictureSaved(const std::string& file);
  // The game has ended: the keys from now on are the end's, and the offers show (won).
  void gameEnded(bool won);
  void statisticsKnown(StatisticsShown statistics);
  // The actions of the mid-end that are not typing, oldest first, for the window's loop.
  bool hasAction() const { return !pending_.empty(); }
  Action takeAction() {
    Action next = pending_.front();
    pending_.erase(pending_.begin());
    return next;
  }

  MidEnd& midEnd() { return midEnd_; }

  // The game's keys so far as a key script, kept as the game takes them (the advisor works from
  // them); none: the advice is not worked.
  void keysKept(const std::string* gameKeys) { gameKeys_ = gameKeys; }

  // Shows the panel if F12 hid it: at the end of a game it holds the offers, which must be seen.
  void showPanel() {
    dirty_ = dirty_ || !panelShown_;
    panelShown_ = true;
  }

  // The sides' tints under the map's lines (Tab steps the mid-end's mode), painted into the
  // picture's colours on the board once the countries are dealt; the game's picture itself is
  // never changed.
  TintMode tintMode() const { return midEnd_.tints(); }
  // Changes whenever the tinted picture must be painted again: the mode, and while tints are
  // shown, anything the follower saw (an owner may have changed).
  std::pair<std::uint64_t, std::uint64_t> tintsVersion() const;
  void paintTints(const PixelBuffer& picture, PaintedPicture& painted);

 private:
  void compose(const PanelLayout& layout);
  // Carries out the mid-end's actions: the keys it types go to `keys`, whole or not at all; the
  // others wait for the window's loop.
  void carryOut(const Actions& actions, KeyQueue& keys);
  std::optional<Size> outputOf(int windowX, int windowY, int& outX, int& outY) const;
  // Hands the advisor what the mid-end wants worked, and the mid-end the figures that came back
  // (sdl/window_advice.cpp).
  void pollAdvice();
  bool handleAdvice(const SDL_Event& event);

  SDL_Renderer* renderer_;
  Aspect aspect_;
  const GameFollower& follower_;
  const MessageLog& log_;
  MidEnd midEnd_;
  Actions pending_;
  bool panelShown_ = true;
  bool board_ = false;
  int scroll_ = 0;
  bool dirty_ = true;
  TintLayer tints_;

  // What the panel texture holds, to know when it must be composed again.
  std::uint64_t composedVersion_ = ~std::uint64_t{0};
  int composedScroll_ = -1;
  PanelLayout composedLayout_;
  PanelPage page_;
  PanelPixels pixels_;
  SDL_Texture* texture_ = nullptr;
  Size textureSize_;
  PanelLayout drawnLayout_;

  const std::string* gameKeys_ = nullptr;
  int adviceButtonRow_ = -1;
  int statisticsButtonRow_ = -1;
  std::unique_ptr<AdviceThread> advice_;  // made when first wanted
};

}  // namespace conquest
