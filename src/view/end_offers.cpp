/*
 * Shows the choices offered at the end of a game and turns a key press back into one of them. Both
 * directions walk endOffers, so what is shown and what is answered stay in step.
 */
#include "view/end_offers.hpp"

#include <string>

namespace conquest {

std::optional<EndChoice> endChoiceFor(Key key) {
  // A key with a scan code is turned away first, so its code is not compared with the letters.
  if (key.scan != 0) return std::nullopt;
  if (key.code == keys::escape) return EndChoice::leave;
  for (const EndOffer& offer : endOffers) {
    const char small = static_cast<char>(offer.key - 'A' + 'a');
    if (key.code == static_cast<std::uint8_t>(offer.key) ||
        key.code == static_cast<std::uint8_t>(small)) {
      return offer.choice;
    }
  }
  return std::nullopt;
}

std::vector<PanelSpan> endOfferSpans() {
  std::vector<PanelSpan> spans;
  for (const EndOffer& offer : endOffers) {
    // The gap goes onto the previous offer's words, so none trails the last offer.
    if (!spans.empty()) spans.back().text.append(2, ' ');
    spans.push_back({std::string(1, offer.key), PanelStyle::key, Key::character(offer.key), {}});
    std::string words(1, ' ');
    words += offer.words;
    // The words are the offer too, not only its letter.
    spans.push_back({std::move(words), PanelStyle::plain, Key::character(offer.key), {}});
  }
  return spans;
}

}  // namespace conquest
