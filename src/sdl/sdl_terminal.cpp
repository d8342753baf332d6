/*
 * Gives a running game its screen and keyboard in an SDL window. The game's calls to present(),
 * waitKey() and pause() handle the waiting events, throw StopRequest once the window is closed or
 * a stop signal came, and draw through show(), which does nothing when nothing changed. Events go
 * first to the window's additions, if set, and then become keys in keyboard_ or requests for a
 * frame. The picture given to present() is kept by address and read again by later draws, so it
 * must stay alive between calls.
 */
#include "sdl/sdl_terminal.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "host/stop_signals.hpp"
#include "screen/picture.hpp"
#include "sdl/key_translation.hpp"
#include "sdl/screenshot_file.hpp"
#include "sdl/window_additions.hpp"

namespace conquest {

namespace {

using namespace std::chrono_literals;

// Half a period of the text cursor's blink.
constexpr auto blinkPhase = 267ms;
// The longest a wait sleeps without looking round, so that a signal ends the program at once.
constexpr auto longestSleep = 100ms;
// The shortest time between two frames while the game resumes from a key script.
constexpr auto resumeFrameInterval = 33ms;

}  // namespace

SdlTerminal::SdlTerminal(SDL_Window* window, SDL_Renderer* renderer, Aspect aspect)
    : window_(window),
      renderer_(renderer),
      pictureRenderer_(renderer, aspect),
      painted_(std::make_unique<PaintedPicture>()),
      blinkStart_(Clock::now()) {
  SDL_StartTextInput();
  // The game has no use for the mouse or for released keys: they need not wake a wait.
  for (Uint32 type :
       {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYUP}) {
    // SDL drops ignored types before they reach its queue, so they cannot end a wait;
    // setAdditions() enables some of them again.
    SDL_EventState(type, SDL_IGNORE);
  }
  // Nothing is drawn before the game's first picture, which follows within milliseconds: a black
  // frame first would cost as much again (the renderer's buffers are made on the first frame).
}

void SdlTerminal::setAdditions(WindowAdditions* additions) {
  additions_ = additions;
  if (additions_ == nullptr) return;
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEWHEEL}) {
    SDL_EventState(type, SDL_ENABLE);
  }
  frameNeeded_ = true;
}

void SdlTerminal::dropWaitingKeys() {
  // Presses still in SDL's queue are first turned into keys, so that they are dropped along with
  // those already in keyboard_.
  pumpEvents();
  while (keyboard_.pop()) {
  }
}

std::optional<Action> SdlTerminal::holdForAction() {
  if (additions_ == nullptr) return std::nullopt;
  while (!closed_ && stopSignal() == 0 && !additions_->hasAction()) {
    show();
    waitEvents(Clock::now() + longestSleep);
  }
  // Closing and stop signals win over an action that is ready. Unlike the game's calls this one
  // returns none instead of throwing.
  if (closed_ || stopSignal() != 0) return std::nullopt;
  return additions_->takeAction();
}

void SdlTerminal::present(const Picture& picture) {
  // Stored before the events are handled, so a screenshot key among them saves the new picture.
  picture_ = &picture;
  pumpEvents();
  stopIfClosed();
  show();
}

Key SdlTerminal::waitKey() {
  // The stop is checked before a key is taken, so a closed window wins over keys typed ahead. The
  // screen is brought up to date only when no key waits, just before sleeping.
  for (;;) {
    pumpEvents();
    stopIfClosed();
    if (const std::optional<Key> key = keyboard_.pop()) return *key;
    show();
    waitEvents(Clock::now() + longestSleep);
  }
}

void SdlTerminal::pause(int steps) {
  pumpEvents();
  stopIfClosed();
  show();
  // A pause of no length still handles events and shows the picture.
  if (steps <= 0) return;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(steps);
  while (Clock::now() < end) {
    // Without events or blinks, a pause of 250 ms sleeps 100, 100 and 50, looking for a stop after
    // each.
    waitEvents(std::min(end, Clock::now() + longestSleep));
    stopIfClosed();
    show();
  }
}

void SdlTerminal::stopIfClosed() const {
  // The exception leaves whatever the game was doing; a stop signal is reported with the same
  // reason as a closed window.
  if (closed_ || stopSignal() != 0) throw StopRequest{StopReason::windowClosed};
}

void SdlTerminal::pumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(event);
}

void SdlTerminal::waitEvents(Clock::time_point until) {
  Clock::time_point wake = until;
  if (cursorBlinking()) {
    // Finds the next change of the blink: 600 ms after the start, 600 / 267 gives 2 whole phases,
    // so the wait ends by 3 x 267 = 801 ms.
    const auto phases = (Clock::now() - blinkStart_) / blinkPhase;
    wake = std::min(wake, blinkStart_ + (phases + 1) * blinkPhase);
  }
  // Rounded up, because rounding down would give 0 in the last millisecond and make the callers
  // spin until it passed.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now());
  if (left.count() <= 0) return;
  SDL_Event event;
  // Only the first event comes from the wait; the others that arrived with it are handled at once
  // after it.
  if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count())) != 0) {
    handle(event);
    pumpEvents();
  }
}

void SdlTerminal::handle(const SDL_Event& event) {
  // An event the additions report as handled goes no further: it types no key and does not reach
  // the window's own handling.
  if (additions_ != nullptr && additions_->handle(event, keyboard_)) return;
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_KEYDOWN:
      handleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      if (additions_ == nullptr) {
        queueText(event.text.text, keyboard_);
      } else {
        // With additions the characters are not queued directly: each goes to keyTyped() in order,
        // with the keyboard's queue to put keys in.
        KeyQueue typed;
        queueText(event.text.text, typed);
        while (const std::optional<Key> key = typed.pop()) additions_->keyTyped(*key, keyboard_);
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The additions are told first; the case then goes on to the window's handling, which tells
      // the picture's renderer and asks for a frame.
      if (additions_ != nullptr) additions_->texturesLost();
      [[fallthrough]];
    default:
      handleWindowEvent(event, pictureRenderer_, closed_, frameNeeded_);
      break;
  }
}

void SdlTerminal::handleKey(const SDL_KeyboardEvent& event) {
  switch (windowCommand(event.keysym)) {
    case WindowCommand::toggleFullscreen:
      // Only the first press counts, or a held key would switch back and forth; the repeats do not
      // reach the game either.
      if (event.repeat == 0) toggleFullscreen();
      return;
    case WindowCommand::saveScreenshot:
      if (event.repeat == 0) savePicture();
      return;
    case WindowCommand::none:
      break;
  }
  const std::optional<Key> key = keyFromKeysym(event.keysym);
  if (!key) return;
  if (additions_ != nullptr) {
    additions_->keyTyped(*key, keyboard_);
  } else {
    keyboard_.push(*key);
  }
}

void SdlTerminal::toggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    // Back to the size it had, also where no window manager restores it.
    if (windowedSize_.width > 0) {
      SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
    }
  } else {
    // Read before the switch, since afterwards the window has the size of the full screen.
    SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  frameNeeded_ = true;
}

void SdlTerminal::savePicture() const {
  if (picture_ == nullptr) return;  // nothing shown yet
  std::string error;
  const std::string name = saveScreenshot(*picture_, error);
  if (name.empty()) {
    std::fprintf(stderr, "conquest: the picture could not be saved: %s\n", error.c_str());
    return;
  }
  std::printf("%s\n", name.c_str());
  std::fflush(stdout);
  // Reached only when the file was saved; a failure returns above.
  if (additions_ != nullptr) additions_->pictureSaved(name);
}

bool SdlTerminal::cursorBlinking() const {
  return picture_ != nullptr && picture_->mode() == DisplayMode::text &&
         picture_->textCursorVisible();
}

void SdlTerminal::show() {
  // One reading of the clock serves the blink, the resume interval and lastFrame_, so they agree
  // within a frame.
  const Clock::time_point now = Clock::now();
  if (picture_ != nullptr &&
      (picture_->cursorRow() != cursorRow_ || picture_->cursorColumn() != cursorColumn_)) {
    // The cursor shows at once where it moved to.
    cursorRow_ = picture_->cursorRow();
    cursorColumn_ = picture_->cursorColumn();
    blinkStart_ = now;
  }
  // Even phases show the cursor: on for the first 267 ms, off until 534, then on again. A cursor
  // that has just moved is in phase 0.
  const bool cursorOn = cursorBlinking() && ((now - blinkStart_) / blinkPhase) % 2 == 0;
  const bool changed = picture_ != nullptr && (!shownAny_ || picture_->version() != shownVersion_ ||
                                               cursorOn != shownCursor_);
  // A change in the additions asks for a whole frame, since mending the cursor's place alone would
  // not show it.
  if (additions_ != nullptr && additions_->changed()) frameNeeded_ = true;
  if (!changed && !frameNeeded_) return;
  // Nothing is marked as shown on this return, so the change stays pending and a later call draws
  // it. The first frame is never held back.
  if (resuming_ && framesShown_ > 0 && now - lastFrame_ < resumeFrameInterval) return;
  // Read before drawFrame, which sets shownAny_.
  const bool firstPicture = picture_ != nullptr && !shownAny_;
  const std::optional<Rectangle> mended = drawFrame(cursorOn, frameNeeded_);
  presentFrame(mended);
  if (firstPicture && traceFirstPicture_) {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "conquest: first picture at %.3f\n",
                 std::chrono::duration<double>(since).count());
  }
  lastFrame_ = now;
  frameNeeded_ = false;
  ++framesShown_;
}

std::optional<Rectangle> SdlTerminal::drawFrame(bool cursorOn, bool whole) {
  std::optional<Overlay> cursor;
  if (picture_ != nullptr) {
    const bool textScreen = picture_->mode() == DisplayMode::text;
    const auto tints = additions_ != nullptr ? additions_->tintsVersion() : TintsVersion{};
    // Repainted only for a new picture or new tints; a blink changes nothing but the overlay.
    if (!shownAny_ || picture_->version() != shownVersion_ || tints != shownTints_) {
      paintPicture(picture_->pixels(), textScreen, *painted_);
      if (additions_ != nullptr && !textScreen)
        additions_->paintTints(picture_->pixels(), *painted_);
      shownTints_ = tints;
      pictureRenderer_.setPicture(*painted_);
      shownAny_ = true;
      shownVersion_ = picture_->version();
    }
    // Noted for show(), which draws again when the blink reaches the other state.
    shownCursor_ = cursorOn;
    const std::optional<Rectangle> pixels =
        textCursorPixels(picture_->cursorRow(), picture_->cursorColumn());
    if (cursorOn && pixels) cursor = Overlay{*pixels, foregroundColour(textScreen)};
  }
  Size output;
  const bool sized = SDL_GetRendererOutputSize(renderer_, &output.width, &output.height) == 0;
  // The place is set before the picture is drawn. If the output's size cannot be read, the last
  // place stays and the additions are not drawn.
  if (additions_ != nullptr && sized) pictureRenderer_.setPlace(additions_->picturePlace(output));
  const std::optional<Rectangle> mended = pictureRenderer_.drawFrame(cursor, whole);
  // The panel and the highlights stay on an output that keeps its pixels when only the cursor was
  // mended and nothing of theirs changed.
  if (additions_ != nullptr && sized && !(mended && !additions_->changed())) {
    additions_->draw(output, picture_ != nullptr && picture_->mode() == DisplayMode::graphics);
  }
  return mended;
}

void SdlTerminal::presentFrame(const std::optional<Rectangle>& mended) {
  // On the software renderer the output is the window's own surface: a blink of the cursor sends
  // only its few mended pixels to the display instead of the whole window, four times a second.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  // SDL may hold drawing commands back in a batch; the flush carries them out, so that the surface
  // has the mended pixels before they are sent.
  if (mended && pictureRenderer_.outputKept() && window != nullptr &&
      SDL_RenderFlush(renderer_) == 0) {
    // An empty rectangle means there is nothing to send.
    if (mended->width <= 0 || mended->height <= 0) return;
    const SDL_Rect rect{mended->x, mended->y, mended->width, mended->height};
    // If the partial update fails, the ordinary present below still shows the frame.
    if (SDL_UpdateWindowSurfaceRects(window, &rect, 1) == 0) return;
  }
  SDL_RenderPresent(renderer_);
}

bool SdlTerminal::capture(const std::string& path, std::string& error) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The cursor is drawn whenever it is visible, whatever the phase of its blink, so the saved
  // image does not depend on the moment.
  drawFrame(cursorBlinking(), true);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool saved = surface != nullptr &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                    surface->pitch) == 0 &&
               SDL_SaveBMP(surface, path.c_str()) == 0;
  // Taken before the surface is freed and the frame presented, as later SDL calls could replace
  // the message.
  if (!saved) error = SDL_GetError();
  if (surface != nullptr) SDL_FreeSurface(surface);
  // Presented only after the pixels were read back, since SDL does not promise the output's
  // contents afterwards.
  SDL_RenderPresent(renderer_);
  return saved;
}

}  // namespace conquest
