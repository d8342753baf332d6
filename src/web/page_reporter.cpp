#include "web/page_reporter.hpp"

#include <emscripten.h>

#include "midend/description_json.hpp"
#include "web/page_additions.hpp"

// clang-format off
EM_JS(void, conquest_page_view, (const char* json), {
  Module.page.view(UTF8ToString(json));
});
// clang-format on

namespace conquest {

namespace {

// The page keeps this many log lines; a resumed game's older ones are not sent.
constexpr std::size_t pageLogLines = 2000;

}  // namespace

void PageReporter::send() {
  if (midEnd_.version() == sent_) return;
  const Description& described = midEnd_.describe();
  keepShownOwners(described.game);
  keepShownTints(described.tints);
  nlohmann::json view = descriptionJson(described);
  view["log"] = logChanges_.next(log_.lines(), pageLogLines);
  // What a screen reader says of it: the page only hands it to its live regions.
  nlohmann::json said = nlohmann::json::array();
  std::vector<std::string> offers;
  for (const OfferLine& offer : described.offers)
    offers.push_back(offer.letter + " " + offer.words);
  for (const Utterance& utterance : speech_.next(described.game, midEnd_.follower(), offers)) {
    said.push_back({{"text", utterance.text}, {"assertive", utterance.assertive}});
  }
  view["speech"] = {{"said", said}, {"standing", speech_.standing()}};
  conquest_page_view(view.dump().c_str());
  sent_ = midEnd_.version();
}

}  // namespace conquest
