#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "screen/terminal.hpp"

namespace conquest {

// How the page plays: as a game on the screen, or as a headless run of its key script.
enum class PageMode { play, headless };

// The game's terminal in a web page. The game runs on the page's only thread and, built with
// asyncify, gives the browser back its thread inside every wait: a pause sleeps its steps (1 ms
// each, as in the window), and a wait for a key sleeps until the page's key handler hands one
// over, so a waiting tab does no work at all. The picture is copied to the page's canvas only when
// it changed.
//
// Keys come from the script first (the page's keys= or the stored game), then from the page; while
// scripted keys remain the pauses take no time, so a stored game is resumed in a moment. Headless,
// nothing is drawn, pauses never wait and the run stops when the script has no key left, as a
// headless run of the native program stops.
class WebTerminal final : public Terminal {
 public:
  WebTerminal(std::vector<Key> script, PageMode mode);

  void present(const Picture& picture) override;
  std::optional<Key> nextKey() override;
  Key waitKey() override;
  void pause(int steps) override;

  // Copies the picture to the canvas whether or not it changed (the last picture of a headless
  // run).
  void show(const Picture& picture);

  std::size_t scriptedKeysLeft() const { return script_.size() - scriptNext_; }

 private:
  std::optional<Key> take();

  std::vector<Key> script_;
  std::size_t scriptNext_ = 0;
  PageMode mode_;
  bool shownAny_ = false;
  std::uint64_t shownVersion_ = 0;
};

}  // namespace conquest
