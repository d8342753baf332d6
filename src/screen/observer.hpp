#pragma once

#include <cstdint>
#include <string_view>

#include "world/world.hpp"

namespace conquest {

// What the game asks for when it next waits for keys, so that a front end can show what the
// question accepts and know what a click on a country should type.
enum class Question {
  seed,             // a number, then Enter (on the start-up text screen)
  speed,            // any key: only "F" gives the fast game
  anyKey,           // any key to go on
  placement,        // a country and a number of armies ("12,3"), then Enter
  actionMenu,       // one of A, P, M or R
  attackTarget,     // a country, then Enter
  attackSource,     // a country, then Enter
  goAgain,          // Y or N
  moveInCount,      // a number of armies, then Enter
  moveOrigin,       // a country, then Enter
  moveDestination,  // a country, then Enter
  moveCount,        // a number of armies, then Enter
};

// The number of a message entry: 1 for a game's first.
using EntryId = std::uint64_t;

// How an attack ended.
enum class AttackEnd {
  conquered,  // the target fell to the attacker
  lost,       // the attackers were beaten: the human loses the source country
  brokenOff,  // the human answered "N", or the computer's odds no longer held
  stalled,    // the computer's exchange changed neither count (huge counts only)
};

// The core reports what happens through this interface, beside the Terminal that shows the
// picture. Every call is a no-op by default; a front end overrides what it shows (a message log,
// highlights, key hints, a transcript). The game never reads anything back: its behaviour is the
// same with any observer or none. Country numbers are 1..43; a computer's reinforcement may also
// go to record 0, where it leaves play.
class Observer {
 public:
  virtual ~Observer() = default;

  // The messages as the player saw them on the message rows (23 and 24) of the graphics screen,
  // each an entry numbered from 1 in the order the entries began (see MessageEntries). An entry
  // begins on `row` with its first visible character; after each write into its row it is told
  // its text (the cells it wrote, blanks stripped at both ends); it ends with its last text just
  // before its row is blanked or scrolled out, or before the game writes over it. A scroll carries
  // row 24's entry up to row 23 unchanged. A text may be empty (a Backspace erases what was
  // typed); an entry that ends empty was shown nothing worth keeping.
  virtual void entryBegins(EntryId /*entry*/, int /*row*/) {}
  virtual void entryChanged(EntryId /*entry*/, std::string_view /*text*/) {}
  virtual void entryEnds(EntryId /*entry*/, std::string_view /*text*/) {}
  // Turn cycle `cycle` (1 for the first) begins: reported once its board is drawn, so that the
  // messages the drawing erased belong to the cycle before.
  virtual void cycleBegins(int /*cycle*/) {}
  // A side's turn begins: the human's before the reinforcements are shown, a computer's once the
  // messages of the turn before are cleared, just before its turn message.
  virtual void turnBegins(Side /*side*/) {}
  // Armies added to a country as reinforcements.
  virtual void placed(Side /*side*/, int /*country*/, float /*armies*/) {}
  // An attack from `from` on `to` begins; its first exchange follows.
  virtual void attackBegins(Side /*side*/, int /*from*/, int /*to*/) {}
  // The counts after an exchange of the current attack.
  virtual void exchange(float /*attackers*/, float /*defenders*/) {}
  // The current attack ended.
  virtual void attackEnds(Side /*side*/, int /*from*/, int /*to*/, AttackEnd /*end*/) {}
  // A country changed hands (a code that is no side's counts as the Common Market's here).
  virtual void countryTaken(int /*country*/, Side /*from*/, Side /*by*/) {}
  // Armies moved from one country to a neighbour (a move-in after a conquest or a troop move).
  virtual void troopsMoved(Side /*side*/, int /*from*/, int /*to*/, float /*armies*/) {}
  // A side owns every country; `cycles` turn cycles were begun.
  virtual void gameOver(Side /*winner*/, int /*cycles*/) {}
  // The game is about to wait for the answer to `question`.
  virtual void asks(Question /*question*/) {}
  // The answer just given was refused, and the game has written why (`text`, its words without
  // padding) on the message rows; the question, or its dialogue, is asked again.
  virtual void refuses(std::string_view /*text*/) {}
};

// The observer of a game nobody listens to.
inline Observer& silentObserver() {
  static Observer silent;
  return silent;
}

}  // namespace conquest
