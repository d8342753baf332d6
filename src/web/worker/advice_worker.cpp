// The advisor of the page, built on its own to run in a Web Worker (page/advice_worker.js), so that
// the page's game never waits for it: the worker hands it the game's keys and takes its figures
// round by round (midend/advice_work.hpp), as the window's advisor thread does. Its playouts draw
// their dice from the advisor's own generators; it has no game of the page's to see.

#include <emscripten.h>

#include <optional>
#include <string>

#include "midend/advice_json.hpp"
#include "midend/advice_work.hpp"
#include "session/key_script.hpp"
#include "web/handed_back.hpp"

using conquest::handedBack;

namespace {

std::optional<conquest::AdviceWork>& work() {
  static std::optional<conquest::AdviceWork> held;
  return held;
}

std::optional<conquest::SeedRating>& rating() {
  static std::optional<conquest::SeedRating> held;
  return held;
}

}  // namespace

extern "C" {

// The advice is wanted at the question these keys stop at: whether it is another question than
// the one worked on (its figures start again). At no question of the human's turn the work stops.
EMSCRIPTEN_KEEPALIVE int advice_position(const char* keys) {
  std::optional<conquest::advisor::Position> position =
      conquest::AdviceWork::positionAt(conquest::parseKeyScript(keys));
  if (!position) {
    work().reset();
    return 0;
  }
  if (work() && conquest::AdviceWork::sameQuestion(work()->position(), *position)) return 0;
  work().emplace(std::move(*position), 1);
  return 1;
}

// One more round: the figures as JSON, or "" when nothing is worked on.
EMSCRIPTEN_KEEPALIVE const char* advice_step() {
  if (!work()) return handedBack("");
  work()->step();
  return handedBack(conquest::estimatesJson(work()->estimates()));
}

// Whether a question is worked on.
EMSCRIPTEN_KEEPALIVE int advice_working() {
  return work().has_value();
}

EMSCRIPTEN_KEEPALIVE int advice_finished() {
  return !work() || work()->finished();
}

// The rating of the seed the keys type: 1 when it can begin.
EMSCRIPTEN_KEEPALIVE int rating_start(const char* keys) {
  rating() = conquest::SeedRating::of(conquest::parseKeyScript(keys), 1);
  return rating().has_value();
}

// One more round of the rating: its figures as JSON once done, "" before.
EMSCRIPTEN_KEEPALIVE const char* rating_step() {
  if (!rating() || !rating()->step()) return handedBack("");
  const std::string figures = conquest::chanceJson(rating()->chance(), rating()->link());
  rating().reset();
  return handedBack(figures);
}

}  // extern "C"
