#pragma once

#include <cstdint>
#include <string>

#include "midend/mid_end.hpp"
#include "report/message_log.hpp"
#include "view/game_view_json.hpp"
#include "view/spoken.hpp"

namespace conquest {

// Hands the page the mid-end's description of what is shown beside and over the picture as JSON
// (midend/description_json), whenever it may have changed, with the log's new and changed lines
// only. The page's script (panel.js) turns it into DOM and composes no meaning of its own. The
// terminal calls `send` before it shows a picture, pauses or waits for a key, and not while a
// replay runs: the page then gets what the replay left in one go.
class PageReporter {
 public:
  PageReporter(MidEnd& midEnd, const MessageLog& log) : midEnd_(midEnd), log_(log) {}

  void send();

 private:
  MidEnd& midEnd_;
  const MessageLog& log_;
  LogChanges logChanges_;
  SpeechFollower speech_;
  std::uint64_t sent_ = ~std::uint64_t{0};
};

}  // namespace conquest
