/*
 * Turns a key pressed once a game is won into its choice by searching endOffers, Escape aside.
 */
#include "midend/end_offers.hpp"

namespace conquest {

std::optional<EndChoice> endChoiceFor(Key key) {
  if (key.scan != 0) return std::nullopt;
  if (key.code == keys::escape) return EndChoice::leave;
  for (const EndOffer& offer : endOffers) {
    const char small = static_cast<char>(offer.key - 'A' + 'a');
    // 'W' gives 'w' here: 87 - 65 + 97 = 119.
    if (key.code == static_cast<std::uint8_t>(offer.key) ||
        key.code == static_cast<std::uint8_t>(small)) {
      return offer.choice;
    }
  }
  return std::nullopt;
}

}  // namespace conquest
