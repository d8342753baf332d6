#pragma once

#include <string>
#include <vector>

#include "midend/actions.hpp"
#include "screen/terminal.hpp"
#include "session/resume_terminal.hpp"
#include "view/game_view.hpp"
#include "view/picture_geometry.hpp"

namespace conquest {

struct WindowOptions {
  Aspect aspect = Aspect::screen43;
  int scale = 0;  // 0: the largest whole multiple that fits the desktop
  bool fullscreen = false;
  std::string keysFile;        // empty: none; a script played before the keyboard
  std::string recordFile;      // empty: none
  std::string transcriptFile;  // empty: none; "-": standard output
  bool resume = false;         // continue the last game played in a window
  bool replay = false;         // show a game's keys in the replay viewer first
  std::string replayFile;      // empty: the last game's keys (or game `replayGame`)
  int replayGame = 0;          // from 1: that game of the history, in the order of --history
  bool classic = false;        // the window alone: no panel, highlights or mouse
};

class GameFollower;
class MessageLog;
class ReplayController;

// An open desktop window: the terminal the game plays on, told while the game resumes from its
// scripted keys so that it paces its frames. It is closed when destroyed.
class WindowPlatform : public ResumePacing {
 public:
  virtual ~WindowPlatform() = default;
  virtual Terminal& terminal() = 0;
  // What the panel and the map's highlights show (a classic window shows neither).
  virtual void follow(const GameFollower& follower, const MessageLog& log) = 0;
  // The game's keys so far as a key script, kept as the game takes them, for the advisor; told
  // after follow, and valid until the game is forgotten.
  virtual void keysKept(const std::string& gameKeys) = 0;
  // Called when the game has ended, while the window still shows it: a won game's last board and
  // summary stay with the end's offers until the player takes one (the mid-end's action: a new
  // game, the viewer at the game's end, or leave) or closes the window (leave); a game that ended
  // otherwise, and a classic window, leave at once. Then the test hooks run. Called again for the
  // same game when the player comes back from watching it.
  virtual Action gameEnded(bool won) = 0;
  // The statistics of the player's games, the one just ended included, for the end's summary;
  // told before gameEnded.
  virtual void statisticsKnown(StatisticsShown statistics) = 0;
  // Shows `replay` to step through, until the player leaves it or closes the window (closeViewer)
  // or continues from where it stands (continueWith its keys). Before any game, or at the end of
  // one to watch it; closed() tells a close from leaving.
  virtual Action viewReplay(ReplayController& replay) = 0;
  // The game followed and shown is about to go (a new game follows in the same window): the window
  // lets go of it and keeps showing its last picture until the next game's first.
  virtual void forgetGame() = 0;
  // The window was closed (in the replay viewer, where the game's terminal does not see it).
  virtual bool closed() const = 0;
};

// The window lives in a module that the program loads only when a window opens, so that a run
// without one loads none of the window's libraries. Its one entry point, by this name, opens the
// window; on failure it returns nothing and says why in one line in `error`. The module is built
// with the program and takes everything else from it: `interfaceVersion` and `programVersion`
// refuse a module of another build.
inline constexpr int windowInterfaceVersion = 7;
inline constexpr const char* windowEntryPoint = "conquest_open_window";
using OpenWindowFunction = WindowPlatform* (*)(int interfaceVersion, const char* programVersion,
                                               const WindowOptions* options, std::string* error);

}  // namespace conquest
