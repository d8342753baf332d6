#pragma once

#include <cstdint>
#include <optional>

#include "screen/terminal.hpp"

namespace conquest {

// The game's terminal in a web page: the canvas and the page's keys. The game runs on the page's
// only thread and, built with asyncify, gives the browser back its thread inside every wait: a
// pause sleeps its steps (1 ms each, as in the window), and a wait for a key sleeps until the
// page's key handler hands one over, so a waiting tab does no work at all. The picture is copied
// to the page's canvas only when it changed. A key script and the stored game are played over it
// by the replay terminal, as over every edition's terminal.
class WebTerminal final : public Terminal {
 public:
  void present(const Picture& picture) override;
  Key waitKey() override;
  void pause(int steps) override;

 private:
  // The key the page has waiting, if any.
  std::optional<Key> takeKey();

  bool shownAny_ = false;
  std::uint64_t shownVersion_ = 0;
};

// Copies the picture to the page's canvas, whether or not it changed (the last picture of a
// headless run).
void showOnPage(const Picture& picture);

}  // namespace conquest
