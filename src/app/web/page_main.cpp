// The page's game, composed as every edition's game is (app/composed_game.hpp): the page's key
// script (keys= or the stored game) replayed over the page's terminal, the keys typed stored in
// the browser, the message log and the panel listening. A headless run is the native headless
// composition itself: the script over a terminal with no keys of its own.

#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/composed_game.hpp"
#include "app/options.hpp"
#include "midend/mid_end.hpp"
#include "report/dump.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "web/page_bridge.hpp"
#include "web/page_midend.hpp"
#include "web/page_reporter.hpp"
#include "web/page_statistics.hpp"
#include "web/page_viewer.hpp"
#include "web/seed_link.hpp"
#include "web/web_terminal.hpp"

namespace {

using namespace conquest;

// Why a run stopped short of a winner, for the page to say: the cycle limit of max-cycles=
// (a game in the page has none unless one is given). Empty for a won game, whose end the game
// itself announces.
std::string stoppedText(const Outcome& outcome, int maxCycles) {
  if (outcome.ending != Ending::cycleLimit) return {};
  return "The game stopped at its cycle limit, max-cycles=" + std::to_string(maxCycles) +
         ", with no side the winner.";
}

// The end of every run on the page: the last picture shown, then the dump and the transcript
// handed to the page (which writes them into the page for a headless run).
void finish(ComposedGame& composed, const Outcome& outcome, int maxCycles) {
  showOnPage(composed.game().screen.picture());
  pageFinished(formatDump(composed.game(), outcome), composed.log().transcript(),
               stoppedText(outcome, maxCycles));
}

}  // namespace

int main() {
  PageParameters page = pageParameters();
  // Without max-cycles= a headless run stops at the native default, and a game played in the
  // page, like one in the window, has no limit: the two powers play on until the tab is closed.
  // The limit given is checked as the command line checks it.
  int maxCycles = page.headless ? defaultMaxCycles : INT_MAX;
  if (page.maxCyclesGiven) {
    if (const std::optional<std::string> problem = cycleLimitProblem(page.maxCycles, maxCycles)) {
      pageRefused("conquest: " + *problem);
      return exitBadInput;
    }
  }
  if (const std::optional<std::string> problem = pageSeedProblem()) {
    pageRefused("conquest: " + *problem);
    return exitBadInput;
  }
  std::vector<Key> script;
  try {
    script = parseKeyScript(page.keyScript);
  } catch (const KeyScriptError& bad) {
    // The native program's message, the parameter (or the stored game) in place of the file's
    // name. A stored game is written key by key from the game's own keys; one that does not
    // parse was changed outside the page, and "New game" starts afresh.
    const char* name = page.storing ? "the stored game" : "keys=";
    pageRefused(std::string("conquest: key script '") + name + "', " + bad.what());
    return exitBadInput;
  }

  if (page.headless) {
    HeadlessTerminal platform({});  // no keys of its own: when the script ends, the run stops
    ComposedGame composed(platform, std::move(script), Listeners::log);
    const Outcome outcome = composed.run(maxCycles);
    finish(composed, outcome, maxCycles);
    return exitDone;
  }

  // The page's game outlives main: the page's script drives its mid-end at the end (the offers)
  // and in the replay viewer, long after the game has returned. It is kept for the page's life.
  struct PageGame {
    WebTerminal platform;
    std::unique_ptr<ComposedGame> composed;
    std::unique_ptr<MidEnd> midEnd;
    std::unique_ptr<PageReporter> panel;
    PageStorage storage;
  };
  static PageGame kept;
  WebTerminal& platform = kept.platform;
  const std::size_t scriptKeys = script.size();
  kept.composed =
      std::make_unique<ComposedGame>(platform, std::move(script), Listeners::panel, &platform);
  ComposedGame& composed = *kept.composed;
  platform.followResume([&composed] { return composed.scriptedKeysLeft(); }, scriptKeys);
  // The mid-end the page's script drives (web/page_midend.cpp); a resumed game says so.
  MidEndOptions options;
  options.offersLeave = false;  // leaving the page is closing its tab
  options.resumed = page.storing && scriptKeys > 0;
  options.size = page.narrow ? SizeClass::narrow : SizeClass::wide;
  options.adviceModifier = AdviceModifier::alt;  // Ctrl+A selects the page's text
  kept.midEnd = std::make_unique<MidEnd>(*composed.follower(), composed.log(), options);
  MidEnd& midEnd = *kept.midEnd;
  servePage(&midEnd);
  statisticsBeforeTheGame(midEnd);  // shown at the seed question, as the window shows them
  kept.panel = std::make_unique<PageReporter>(midEnd, composed.log());
  platform.reportTo(*kept.panel);
  setViewerCycleLimit(page.maxCyclesGiven ? maxCycles : 0);
  // The stored game is the script being replayed: only the keys typed from now on are added.
  if (page.storing) composed.record(kept.storage, false);
  // The keys of the whole game, for the replay viewer's "Watch this game".
  composed.record(pageGameKeys(), true);
  const Outcome outcome = composed.run(maxCycles);
  const std::string stopped = stoppedText(outcome, maxCycles);
  if (!stopped.empty()) midEnd.stopped(stopped);
  midEnd.gameEnded(outcome.ending == Ending::victory);
  kept.panel->send();
  finish(composed, outcome, maxCycles);
  return exitDone;
}
