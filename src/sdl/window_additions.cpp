/*
 * Turns the window's events into input for the mid-end, and draws what the mid-end describes as a
 * panel texture and map highlights over the frame. Events go first to the advice's keys, then to
 * the tint layer, then to the switch on the mouse, F12 and the window. The mid-end answers with
 * actions: typing goes into the key queue, the rest waits in pending_. draw() composes the panel
 * again when the mid-end's version, the scroll, the layout or dirty_ calls for it. Clicks and
 * scrolling rely on the page and button rows left by the last compose().
 */
#include "sdl/window_additions.hpp"

#include <algorithm>

#include "sdl/advice_rows.hpp"
#include "sdl/map_highlights.hpp"
#include "view/board_hit_test.hpp"

namespace conquest {

namespace {

// Log rows scrolled by one notch of the mouse wheel.
constexpr int wheelRows = 3;

}  // namespace

WindowAdditions::WindowAdditions(SDL_Renderer* renderer, Aspect aspect,
                                 const GameFollower& follower, const MessageLog& log,
                                 MidEndOptions options)
    : renderer_(renderer),
      aspect_(aspect),
      follower_(follower),
      log_(log),
      midEnd_(follower, log, options) {
  // The layer starts with its tints off, so it must take over the mode the mid-end starts with.
  tints_.setMode(midEnd_.tints());
}

WindowAdditions::~WindowAdditions() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

void WindowAdditions::texturesLost() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  // A null texture makes draw() compose again and compose() create a new one.
  texture_ = nullptr;
  textureSize_ = {};
  composedVersion_ = ~std::uint64_t{0};
  dirty_ = true;
}

Rectangle WindowAdditions::picturePlace(Size output) const {
  return panelLayout(aspect_, output, panelShown_).picture;
}

bool WindowAdditions::changed() const {
  return dirty_ || midEnd_.version() != composedVersion_;
}

// The output pixel under a point of the window (they differ on high-DPI screens).
std::optional<Size> WindowAdditions::outputOf(int windowX, int windowY, int& outX,
                                              int& outY) const {
  Size output;
  if (SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) != 0) return std::nullopt;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // Without a window the output's own size stands in, which makes the scale one to one.
  int width = output.width, height = output.height;
  if (window != nullptr) SDL_GetWindowSize(window, &width, &height);
  if (width <= 0 || height <= 0) return std::nullopt;
  // In a window 800 wide with an output of 1600, x = 100 becomes 100 * 1600 / 800 = 200. The
  // product is widened first so that it cannot overflow an int.
  outX = static_cast<int>(static_cast<long long>(windowX) * output.width / width);
  outY = static_cast<int>(static_cast<long long>(windowY) * output.height / height);
  return output;
}

void WindowAdditions::carryOut(const Actions& actions, KeyQueue& keys) {
  for (const Action& action : actions) {
    if (action.kind != ActionKind::typeKeys) {
      pending_.push_back(action);
      continue;
    }
    // With 3 places free, an action of 4 keys is dropped entirely: the game must not receive the
    // first part of a sequence without its end. Later actions are still tried.
    if (KeyQueue::capacity - keys.size() < action.keys.size()) continue;
    for (const Key key : action.keys) keys.push(key);
  }
}

void WindowAdditions::keyTyped(Key key, KeyQueue& keys) {
  carryOut(midEnd_.keyTyped(key), keys);
}

void WindowAdditions::pictureSaved(const std::string& file) {
  midEnd_.pictureSaved(file);
}

void WindowAdditions::statisticsKnown(StatisticsShown statistics) {
  midEnd_.statisticsKnown(std::move(statistics));
}

void WindowAdditions::gameEnded(bool won) {
  midEnd_.gameEnded(won);
  showPanel();
}

bool WindowAdditions::handle(const SDL_Event& event, KeyQueue& keys) {
  if (handleAdvice(event)) return true;
  if (tints_.handle(event)) {
    // The layer has already stepped its own mode. The mid-end now steps its mode, and the layer is
    // set to the result, so the mid-end's mode decides if the two ever differ.
    if (event.key.repeat == 0) midEnd_.stepTints();
    tints_.setMode(midEnd_.tints());
    dirty_ = true;
    return true;
  }
  int x = 0, y = 0;
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym != SDLK_F12) return false;
      // Repeats of a held F12 are swallowed, or the panel would flicker on and off.
      if (event.key.repeat == 0) {
        panelShown_ = !panelShown_;
        dirty_ = true;
      }
      return true;
    case SDL_MOUSEMOTION: {
      const std::optional<Size> output = outputOf(event.motion.x, event.motion.y, x, y);
      if (!output) return true;
      std::optional<int> hover;
      // Off the board the hover stays empty, which clears any country pointed at before.
      if (board_) hover = countryAtOutput(picturePlace(*output), x, y);
      midEnd_.pointAt(hover);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) midEnd_.pointAt(std::nullopt);
      return false;  // the terminal handles the window's events too
    case SDL_MOUSEWHEEL: {
      // Held to a range no wheel reaches, so that neither the sign nor the rows can overflow.
      const int turned = std::clamp(event.wheel.y, -1000, 1000);
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -turned : turned;
      // With 20 log rows and 8 shown the scroll runs from 0 to 12: one notch up from 11 gives 14,
      // held to 12. A log that fits on the page leaves no range at all.
      const int most = std::max(page_.logRows - page_.logShown, 0);
      const int scroll = std::clamp(scroll_ + notches * wheelRows, 0, most);
      if (scroll != scroll_) {
        scroll_ = scroll;
        dirty_ = true;
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const std::optional<Size> output = outputOf(event.button.x, event.button.y, x, y);
      if (!output) return true;
      const PanelLayout layout = panelLayout(aspect_, *output, panelShown_);
      const std::optional<int> country =
          board_ ? countryAtOutput(layout.picture, x, y) : std::nullopt;
      // Counted before the calls below, which may themselves push keys into the queue.
      midEnd_.keysQueued(keys.size());
      if (country) {
        // A click on a country comes before the panel's rows, and works with the panel hidden too.
        carryOut(midEnd_.clicked({country, country}, Pointing::mouse), keys);
      } else if (panelShown_ && x >= layout.text.x && y >= layout.text.y) {
        // With the text starting at y = 40 and cells 16 high, a click at y = 75 falls in row 35 /
        // 16, cut to 2. The condition above keeps the offsets from being negative: the cut goes
        // towards zero, so a click just above the text would otherwise count as row 0.
        const double cellW = layout.cellWidth(), cellH = layout.cellHeight();
        if (static_cast<int>((y - layout.text.y) / cellH) == adviceButtonRow_) {
          midEnd_.adviceKey();  // the advice's button: no key reaches the game
        } else if (static_cast<int>((y - layout.text.y) / cellH) == statisticsButtonRow_) {
          midEnd_.statisticsKey();  // the statistics' button, likewise
        } else if (const std::optional<Key> key =
                       keyAt(page_, static_cast<int>((y - layout.text.y) / cellH),
                             static_cast<int>((x - layout.text.x) / cellW))) {
          carryOut(midEnd_.pressed(*key), keys);
        }
      }
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      return true;
    default:
      return false;
  }
}

std::pair<std::uint64_t, std::uint64_t> WindowAdditions::tintsVersion() const {
  // With the tints off the second number stays 0, so the game's progress does not force a repaint
  // of a picture without tints.
  return {tints_.version(), tints_.mode() == TintMode::off ? 0 : follower_.version()};
}

void WindowAdditions::paintTints(const PixelBuffer& picture, PaintedPicture& painted) {
  // Before the deal the owner slots hold no owners yet.
  if (!midEnd_.dealt()) return;
  // The owners as the mid-end describes the board (none before the deal).
  CountryOwners owners{};
  for (const CountryLine& country : midEnd_.describe().game.board) {
    // The country's number is the index itself, so it must lie within the array.
    owners[static_cast<std::size_t>(country.number)] = country.owner;
  }
  tints_.paint(picture, owners, painted);
}

void WindowAdditions::compose(const PanelLayout& layout) {
  const Description& description = midEnd_.describe();
  const GameView& view = description.game;
  ButtonRows buttons;
  page_ = composePanelWithAdditions(view, description.advice, description.statistics,
                                    PanelView{layout.columns, layout.rows, scroll_}, buttons);
  adviceButtonRow_ = buttons.advice;
  statisticsButtonRow_ = buttons.statistics;
  // Once the game has ended, both charts come from the end's summary; before that the cycles are
  // empty and the finished games come from the statistics.
  paintPanel(page_, view.end ? view.end->chart : std::vector<CycleCounts>{},
             view.end ? view.end->chartTop : 0,
             view.end ? view.end->statistics.games : description.statistics.games, layout.columns,
             layout.rows, layout.font, pixels_);
  composedVersion_ = midEnd_.version();
  composedScroll_ = scroll_;
  composedLayout_ = layout;
  const Size size{pixels_.width, pixels_.height};
  if (size.width <= 0 || size.height <= 0) return;
  // The texture is kept while the size stays the same, and then just its pixels are replaced.
  if (texture_ == nullptr || size != textureSize_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 size.width, size.height);
    textureSize_ = size;
    // draw() composes again while the texture is null, so a failed creation is retried at the next
    // frame.
    if (texture_ == nullptr) return;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  // The text is drawn in whole font pixels: it is never smoothed.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // The pitch is in bytes: a row of 300 pixels takes 1200.
  SDL_UpdateTexture(texture_, nullptr, pixels_.pixels.data(),
                    static_cast<int>(static_cast<std::size_t>(size.width) * sizeof(std::uint32_t)));
}

void WindowAdditions::draw(Size output, bool board) {
  // Comes first because the figures it hands over can change the mid-end, and the check and the
  // drawing below must see that.
  pollAdvice();
  if (board != board_) {
    board_ = board;
    // Without the map on the screen no country can be under the pointer.
    if (!board_) midEnd_.pointAt(std::nullopt);
  }
  const PanelLayout layout = panelLayout(aspect_, output, panelShown_);
  if (panelShown_ && layout.columns > 0 && layout.rows > 0) {
    if (changed() || composedScroll_ != scroll_ || composedLayout_ != layout ||
        texture_ == nullptr) {
      compose(layout);
    }
    if (texture_ != nullptr) {
      const SDL_Rect destination{layout.text.x, layout.text.y, layout.text.width,
                                 layout.text.height};
      SDL_RenderCopy(renderer_, texture_, nullptr, &destination);
    }
  } else {
    // Nothing is composed here, so the version is marked as seen; otherwise changed() would stay
    // true and keep asking for frames. Showing the panel again sets dirty_, which composes it
    // afresh.
    composedVersion_ = midEnd_.version();
  }
  if (board_) drawMapHighlights(renderer_, layout.picture, midEnd_.describe().highlights);
  dirty_ = false;
}

}  // namespace conquest
