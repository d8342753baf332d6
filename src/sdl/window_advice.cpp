/*
 * Carries the mid-end's wishes to the advisor's thread and the figures back. The keys here change
 * what the mid-end wants; pollAdvice(), run by draw() and by the thread's wake event, passes that
 * on and collects what is ready.
 */
#include "sdl/window_additions.hpp"

namespace conquest {

namespace {

// The event the advisor's thread wakes the window with when it has new figures.
Uint32 adviceEvent() {
  // Registered once, at the first call; the static's initialisation holds even if both threads
  // arrive together.
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

}  // namespace

bool WindowAdditions::handleAdvice(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keycode symbol = event.key.keysym.sym;
    const SDL_Keymod mods = static_cast<SDL_Keymod>(event.key.keysym.mod);
    // Keys such as the arrows have codes far above 127, and cutting those to a char could turn
    // them into unrelated letters.
    if (symbol <= 0 || symbol >= 128) return false;
    const char letter = static_cast<char>(symbol);
    const bool control = (mods & KMOD_CTRL) != 0, alt = (mods & KMOD_ALT) != 0;
    if (isAdviceKey(letter, control, alt, AdviceModifier::control)) {
      if (event.key.repeat == 0) midEnd_.adviceKey();
      return true;
    }
    // The statistics' key, taken here beside the advice's for the same reason: it types nothing.
    if (isStatisticsKey(letter, control, alt, AdviceModifier::control)) {
      if (event.key.repeat == 0) midEnd_.statisticsKey();
      return true;
    }
    return false;
  }
  if (event.type != adviceEvent() || adviceEvent() == static_cast<Uint32>(-1)) return false;
  pollAdvice();
  return true;
}

void WindowAdditions::pollAdvice() {
  if (gameKeys_ == nullptr) return;
  const AdviceView& advice = midEnd_.describe().advice;
  if (!advice_) {
    if (!advice.wanted && !advice.rateSeed) return;
    advice_ = std::make_unique<AdviceThread>([] {
      SDL_Event wake{};
      wake.type = adviceEvent();
      SDL_PushEvent(&wake);
    });
  }
  // Passed at every poll, with null once no advice is wanted, so that a withdrawn wish reaches the
  // thread too.
  advice_->wantAdvice(advice.wanted ? gameKeys_ : nullptr);
  if (advice.rateSeed) advice_->wantRating(*gameKeys_);
  if (std::optional<AdviceThread::Figures> figures = advice_->take()) {
    if (figures->advice) midEnd_.adviceKnown(std::move(*figures->advice), figures->finished);
    if (figures->seed) midEnd_.seedRated(*figures->seed);
  }
}

}  // namespace conquest
