// Functions the page's advice script calls (page/advice.js): the game's keys for the advisor's
// worker, the figures the worker sends back handed to the mid-end (which words them), the advice
// key or button, and the seed of the day. Each answers with the advice as the mid-end describes it
// now (midend/advice_view.hpp), so the script draws what the mid-end says and decides nothing.

#include <emscripten.h>

#include <string>

#include "midend/advice_json.hpp"
#include "web/handed_back.hpp"
#include "web/page_midend.hpp"
#include "web/page_viewer.hpp"

using conquest::handedBack;

namespace {

const char* adviceNow() {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd == nullptr) return handedBack("null");
  return handedBack(conquest::adviceJson(midEnd->describe().advice).dump());
}

}  // namespace

extern "C" {

// The keys the game has taken, as a key script.
EMSCRIPTEN_KEEPALIVE const char* conquest_game_keys() {
  return conquest::pageGameKeys().text().c_str();
}

// The advice now.
EMSCRIPTEN_KEEPALIVE const char* conquest_advice() {
  return adviceNow();
}

// Whether a key pressed (its one-character name) with these modifiers is the advice key.
EMSCRIPTEN_KEEPALIVE int conquest_is_advice_key(const char* name, int control, int alt) {
  const std::string letter(name);
  return letter.size() == 1 &&
         conquest::isAdviceKey(letter[0], control != 0, alt != 0, conquest::AdviceModifier::alt);
}

// The advice key or button.
EMSCRIPTEN_KEEPALIVE const char* conquest_advice_key() {
  if (conquest::MidEnd* midEnd = conquest::servedMidEnd()) midEnd->adviceKey();
  return adviceNow();
}

// The worker's figures (midend/advice_json.hpp) for the question now asked; ill-formed ones are
// dropped.
EMSCRIPTEN_KEEPALIVE const char* conquest_advice_known(const char* estimates, int finished) {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd != nullptr) {
    if (auto known = conquest::estimatesFromJson(estimates)) {
      midEnd->adviceKnown(std::move(*known), finished != 0);
    }
  }
  return adviceNow();
}

// The worker's rating of the game's seed.
EMSCRIPTEN_KEEPALIVE const char* conquest_seed_rated(const char* chance) {
  conquest::MidEnd* midEnd = conquest::servedMidEnd();
  if (midEnd != nullptr) {
    if (auto rated = conquest::chanceFromJson(chance)) {
      midEnd->seedRated(*rated, conquest::linkFromJson(chance));
    }
  }
  return adviceNow();
}

// A rating's figures in the mid-end's words: "won 18% (16-19%) of 2401 games".
EMSCRIPTEN_KEEPALIVE const char* conquest_chance_words(double wins, double playouts) {
  if (!(wins >= 0 && playouts >= wins && playouts < 1e15)) return handedBack("");
  return handedBack(conquest::ratingWords(conquest::advisor::chanceOf(
      static_cast<std::uint64_t>(wins), static_cast<std::uint64_t>(playouts))));
}

// The seed of the day for a date of the calendar.
EMSCRIPTEN_KEEPALIVE int conquest_seed_of_the_day(int year, int month, int day) {
  return conquest::seedOfTheDay(year, month, day);
}

}  // extern "C"
