#pragma once

#include <string>
#include <vector>

#include "screen/key.hpp"

namespace conquest {

// What a front end carries out for the player, as the mid-end decides it. A front end never
// decides any of these itself: it hands its inputs to the mid-end and does what comes back.
enum class ActionKind {
  typeKeys,      // queue `keys` for the game, all of them or (no room left) none
  newGame,       // start a new game from the seed question, in the same window or page
  openViewer,    // open the replay viewer on the game's keys, at its end when `atEnd`
  continueWith,  // start a new game whose first keys are `keys` (continue from a viewer's point)
  closeViewer,   // leave the replay viewer for what it was opened from
  savePicture,   // save the game's picture as shown
  leave,         // end the program (the window) or the page's game
};

struct Action {
  ActionKind kind = ActionKind::typeKeys;
  std::vector<Key> keys{};
  bool atEnd = false;
  friend bool operator==(const Action&, const Action&) = default;
};
using Actions = std::vector<Action>;

// The action's kind by name, as the page receives it ("typeKeys", "newGame", ...).
std::string actionName(ActionKind kind);

}  // namespace conquest
