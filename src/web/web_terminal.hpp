#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "screen/terminal.hpp"
#include "session/resume_terminal.hpp"

namespace conquest {

class PageReporter;

// The game's terminal in a web page: the canvas and the page's keys. The game runs on the page's
// only thread and, built with asyncify, gives the browser back its thread inside every wait: a
// pause sleeps its steps (1 ms each, as in the window), and a wait for a key sleeps until the
// page's key handler hands one over, so a waiting tab does no work at all. The picture is copied
// to the page's canvas only when it changed. A key script and the stored game are played over it
// by the resume terminal, as over every edition's terminal.
//
// While the game resumes (the resume terminal says when) nothing is drawn: the pictures of the
// scripted keys are skipped and the first picture after them is drawn once. Every
// `resumeSlice` milliseconds of resuming the browser gets its thread back for a moment, with the
// share of the script played, so a long stored game neither freezes the page nor hides how far
// it has come.
//
// While the page's replay viewer is open the game is held at its next pause (a computer's turn
// stops where it is) and gets no keys, so that leaving the viewer finds it as it was.
class WebTerminal final : public Terminal, public ResumePacing {
 public:
  static constexpr double resumeSlice = 40;

  void present(const Picture& picture) override;
  Key waitKey() override;
  void pause(int steps) override;
  void resuming(bool running) override;

  // How the resume's progress is read: the keys of the script still to come, out of `total`.
  void followResume(std::function<std::size_t()> keysLeft, std::size_t total);
  // The panel's description, handed to the page before each picture, pause and wait.
  void reportTo(PageReporter& reporter) { reporter_ = &reporter; }

 private:
  // The key the page has waiting, if any.
  std::optional<Key> takeKey();
  void report();

  bool shownAny_ = false;
  std::uint64_t shownVersion_ = 0;
  bool resuming_ = false;
  double sliceStart_ = 0;
  std::function<std::size_t()> keysLeft_;
  std::size_t scriptKeys_ = 0;
  PageReporter* reporter_ = nullptr;
};

// Copies the picture to the page's canvas, whether or not it changed (the last picture of a
// headless run).
void showOnPage(const Picture& picture);

}  // namespace conquest
