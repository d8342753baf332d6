#include "view/end_offers.hpp"

#include <string>

namespace conquest {

std::optional<EndChoice> endChoiceFor(Key key) {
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
    const std::string separator = spans.empty() ? "" : "  ";
    if (!spans.empty()) spans.back().text += separator;
    spans.push_back({std::string(1, offer.key), PanelStyle::key, Key::character(offer.key), {}});
    spans.push_back({" " + std::string(offer.words), PanelStyle::plain, {}, {}});
  }
  return spans;
}

}  // namespace conquest
