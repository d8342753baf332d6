// Functions the page's script calls for what it adds around the game: the sides' tints and the
// continents' outlines as a layer over the canvas, and the offers at the end of a won game, in
// the words of the view (view/ownership_tints.hpp, view/end_offers.hpp), so that the page holds
// no copy of either.

#include "web/page_additions.hpp"

#include <emscripten.h>

#include <memory>
#include <string>

#include "view/end_offers.hpp"
#include "view/ownership_tints.hpp"
#include "world/world.hpp"

namespace conquest {

namespace {

struct Shown {
  PixelBuffer pixels;
  bool board = false;  // the graphics screen (the map), not the text screen
  CountryOwners owners{};
};

Shown& shown() {
  static const auto kept = std::make_unique<Shown>();
  return *kept;
}

bool isOffer(int offer) {
  return offer >= 0 && offer < static_cast<int>(endOffers.size());
}

}  // namespace

void keepShownPicture(const Picture& picture) {
  shown().pixels = picture.pixels();
  shown().board = picture.mode() == DisplayMode::graphics;
}

void keepShownOwners(const GameView& view) {
  for (const CountryLine& country : view.board) {
    shown().owners[static_cast<std::size_t>(country.number)] = country.owner;
  }
}

}  // namespace conquest

extern "C" {

// The number of tint modes; mode 0 shows none, and the key steps from each to the next.
EMSCRIPTEN_KEEPALIVE int conquest_tint_modes() {
  return 3;
}

// A tint mode in a few words.
EMSCRIPTEN_KEEPALIVE const char* conquest_tint_words(int mode) {
  static std::string words;
  words = conquest::tintModeWords(static_cast<conquest::TintMode>(mode < 0 || mode > 2 ? 0 : mode));
  return words.c_str();
}

// The tints of `mode` over the picture last shown, as 640 x 350 canvas pixels (R, G, B, A) that
// are transparent wherever the picture shows through, for the owners the panel was last told of.
// None (0) on the text screen or for mode 0.
EMSCRIPTEN_KEEPALIVE const void* conquest_tint_layer(int mode) {
  using namespace conquest;
  if (mode <= 0 || mode > 2 || !shown().board) return nullptr;
  static const auto layer = std::make_unique<PaintedPicture>();
  layer->fill(0);
  paintTints(shown().pixels, shown().owners, static_cast<TintMode>(mode), *layer,
             PixelOrder::rgbaBytes);
  return layer->data();
}

// The offers at the end of a won game, in the order shown: how many, and each one's choice
// (0 a new game, 1 watching this game, 2 leaving), capital letter and words.
EMSCRIPTEN_KEEPALIVE int conquest_end_offer_count() {
  return static_cast<int>(conquest::endOffers.size());
}
EMSCRIPTEN_KEEPALIVE int conquest_end_offer_choice(int offer) {
  return conquest::isOffer(offer)
             ? static_cast<int>(conquest::endOffers[static_cast<std::size_t>(offer)].choice)
             : -1;
}
EMSCRIPTEN_KEEPALIVE int conquest_end_offer_key(int offer) {
  return conquest::isOffer(offer) ? conquest::endOffers[static_cast<std::size_t>(offer)].key : 0;
}
EMSCRIPTEN_KEEPALIVE const char* conquest_end_offer_words(int offer) {
  static std::string words;
  words = conquest::isOffer(offer)
              ? std::string(conquest::endOffers[static_cast<std::size_t>(offer)].words)
              : "";
  return words.c_str();
}
}
