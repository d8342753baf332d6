// The page's game, composed as every edition's game is (app/composed_game.hpp): the page's key
// script (keys= or the stored game) replayed over the page's terminal, the keys typed stored in
// the browser, the message log and the panel listening. A headless run is the native headless
// composition itself: the script over a terminal with no keys of its own.

#include <climits>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/composed_game.hpp"
#include "app/options.hpp"
#include "report/dump.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "web/page_bridge.hpp"
#include "web/page_reporter.hpp"
#include "web/page_viewer.hpp"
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
  const bool limitGiven = isCycleLimit(page.maxCycles);
  const int maxCycles = limitGiven ? page.maxCycles : (page.headless ? defaultMaxCycles : INT_MAX);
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

  WebTerminal platform;
  const std::size_t scriptKeys = script.size();
  ComposedGame composed(platform, std::move(script), Listeners::panel, &platform);
  platform.followReplay([&composed] { return composed.scriptedKeysLeft(); }, scriptKeys);
  PageReporter panel(*composed.follower(), composed.log());
  platform.reportTo(panel);
  if (page.storing && scriptKeys > 0) panel.resumed();
  // The stored game is the script being replayed: only the keys typed from now on are added.
  PageStorage storage;
  if (page.storing) composed.record(storage, false);
  // The keys of the whole game, for the replay viewer's "Watch this game".
  composed.record(pageGameKeys(), true);
  const Outcome outcome = composed.run(maxCycles);
  const std::string stopped = stoppedText(outcome, maxCycles);
  if (!stopped.empty()) panel.stopped(stopped);
  panel.send();
  finish(composed, outcome, maxCycles);
  return exitDone;
}
