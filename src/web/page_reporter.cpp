#include "web/page_reporter.hpp"

#include <emscripten.h>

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
  if (!inputsChanged_ && follower_.version() == sentFollower_ && log_.version() == sentLog_) return;
  const GameView described = describeGame(follower_, log_, inputs_);
  keepShownOwners(described);
  nlohmann::json view = gameViewJson(described);
  view["log"] = logChanges_.next(log_.lines(), pageLogLines);
  // What a screen reader says of it: the page only hands it to its live regions.
  nlohmann::json said = nlohmann::json::array();
  for (const Utterance& utterance : speech_.next(described, follower_)) {
    said.push_back({{"text", utterance.text}, {"assertive", utterance.assertive}});
  }
  view["speech"] = {{"said", said}, {"standing", speech_.standing()}};
  conquest_page_view(view.dump().c_str());
  inputsChanged_ = false;
  sentFollower_ = follower_.version();
  sentLog_ = log_.version();
}

void PageReporter::keyTyped() {
  if (!inputs_.resumed) return;
  inputs_.resumed = false;
  inputsChanged_ = true;
}

void PageReporter::stopped(const std::string& why) {
  inputs_.stopped = why;
  inputsChanged_ = true;
}

}  // namespace conquest
