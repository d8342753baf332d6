#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/resume_terminal.hpp"

namespace conquest {

// The calls between the game and the page's script (page.js, Module.page), which holds the
// canvas, the key queue, the stored game, the page's parameters and everything shown around the
// picture.

// The page's parameters.
struct PageParameters {
  std::string keyScript;        // keys= or the stored game, as bytes (UTF-8, NUL bytes included)
  bool headless = false;        // run=headless
  bool storing = false;         // the keys typed are kept in the browser's storage
  bool narrow = false;          // a phone or a tablet: the narrow size class
  bool maxCyclesGiven = false;  // max-cycles= is in the page's address...
  std::string maxCycles;        // ...with this value, as given
};
PageParameters pageParameters();
// The history of the games the page keeps in the browser's storage, as JSON lines.
std::string pageHistory();

// Shows 640 x 350 pixels (R, G, B, A bytes each) and, when `cursorWidth` is not 0, the blinking
// text cursor over the picture pixels it covers.
void pageShowPicture(const std::uint32_t* pixels, int cursorX, int cursorY, int cursorWidth,
                     int cursorHeight);
// The oldest key the page holds (code in the low byte, scan code in the next), or -1 for none.
int pageTakeKey();
// Sleeps until the page holds a key (at once when it holds one already).
void pageKeyArrives();
// Resuming from the scripted keys begins or ends: meanwhile the page shows no picture and
// announces nothing, and when it ends the page shows what resuming left once.
void pageResuming(bool running);
// Gives the browser its thread back for a moment while resuming, with the keys played so far
// out of the script's `total` (the page shows the progress of a long resume).
void pageResumeYield(std::size_t done, std::size_t total);
// Whether the page holds the game where it is (the replay viewer is open), and a sleep until it
// lets it go on.
bool pageHeld();
void pageAwaitRelease();
// A page that starts no game: the one-line message.
void pageRefused(const std::string& message);
// The end of the run: the dump, the transcript and, for a run stopped short of a winner, why.
void pageFinished(const std::string& dump, const std::string& transcript,
                  const std::string& stopped);

// The stored game: each key's script text appended to the browser's storage as the game takes
// it. When the storage refuses (full, or denied) the page says so and no more keys are stored,
// so the stored game stays a prefix of the one played.
class PageStorage final : public KeySink {
 public:
  bool write(std::string_view scriptText) override;
};

}  // namespace conquest
