#pragma once

#include <string>
#include <string_view>

#include "session/resume_terminal.hpp"

namespace conquest {

// The replay viewer of the page: the page's script (viewer.js) opens it on the page's own game or
// on the key script of a replay= link, hands it the viewer's keys and its clock, and is handed
// each frame's picture and description (view/replay_view) to show in place of the game's. The
// game waits meanwhile (the web terminal holds it at its next pause), and none of the viewer's
// keys reaches it. The functions the script calls are conquest_viewer_* (page_viewer.cpp).

// The keys the page's game has taken, as script text: the stored game's or keys=, then those
// typed. The viewer's "Watch this game" shows them.
class PageGameKeys final : public KeySink {
 public:
  bool write(std::string_view scriptText) override {
    text_ += scriptText;
    return true;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

PageGameKeys& pageGameKeys();

// The cycle limit the viewer plays a script to: the page's max-cycles=, or 0 for none given (as
// many as a headless run).
void setViewerCycleLimit(int maxCycles);

}  // namespace conquest
