#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "midend/actions.hpp"
#include "midend/advice_view.hpp"
#include "midend/statistics_view.hpp"
#include "replay/replay_controller.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "screen/key.hpp"
#include "view/game_view.hpp"
#include "view/ownership_tints.hpp"

namespace conquest {

// The mid-end: what a player does around one game, decided once for both front ends. The window's
// loop (sdl/) and the page's script (web/, through the bridge) hand it their inputs through the
// same calls and get back the description to draw and the actions to carry out; neither decides
// a meaning of its own. It reads the game through its reports (the follower and the message log)
// and never changes the game: every key it asks a front end to type reaches the game as a typed
// key does, and so its record.

// How the player points: a mouse exactly, a finger (touch or pen) wider than the small countries.
enum class Pointing { mouse, touch };

// The size class of the front end's view: a desktop window or page, or a phone-sized one.
enum class SizeClass { wide, narrow };

// Where a click or a tap fell on the map: the country under it, and for a touch the country whose
// outline is nearest within a finger's reach (the one under it when there is one).
struct MapPoint {
  std::optional<int> country;
  std::optional<int> nearest;
};

// The marks over the map, drawn over the picture and never into it: the country under the
// pointer and its neighbours, and the attack's two countries (under way, or just ended).
struct MapHighlights {
  std::optional<int> hovered;
  std::vector<int> neighbours;  // of the hovered country, ascending
  int attacker = 0;             // 0: none (only a target is chosen so far)
  int defender = 0;             // 0: no attack shown
  bool attackUnderWay = false;
  friend bool operator==(const MapHighlights&, const MapHighlights&) = default;
};

// An offer at the end of a won game: its key (the capital letter shown; the small letter works
// too) and its words.
struct OfferLine {
  Key key;
  std::string letter;  // "N"
  std::string words;   // "new game"
  // What it does, the action its key gives: a front end whose own control does the same (a page's
  // "New game" button) makes that control the offer rather than show a second one.
  ActionKind action = ActionKind::newGame;
  friend bool operator==(const OfferLine&, const OfferLine&) = default;
};

// A key of the on-screen keypad: the key with its label and words, the name a screen reader says
// for it (a sign by its word: "comma"), and whether it is one of the wide keys (Backspace, Enter).
struct PadKey {
  KeyWord key;
  std::string name;
  bool wide = false;
};

// Everything a front end draws beside and over the picture.
struct Description {
  GameView game;               // the game's own description (legend, log, question, board...)
  MapHighlights highlights;    // the marks over the map
  std::vector<PadKey> keypad;  // the on-screen keypad of the question asked; empty for none
  bool keypadOpen = false;     // shown from the start (the narrow size class has no keyboard)
  TintMode tints = TintMode::off;
  std::string tintWords;          // what the tint key does now, in a few words
  bool tintsShown = false;        // the tints are laid over the map now (a mode, and a dealt board)
  std::vector<OfferLine> offers;  // at the end of a won game, in the order shown
  // The words under the pointer: the hovered country's line with what a click on it would do,
  // and the odds shown for it (or of the attack in view when it has none).
  std::string pointed;
  std::string pointedOdds;
  AdviceView advice;  // the advisor's chances and the seed's difficulty (midend/advice_view.hpp)
  // The statistics of the player's games, shown and hidden on request (midend/statistics_view.hpp).
  StatisticsView statistics;
};

struct MidEndOptions {
  bool offersLeave = true;         // the window offers leaving at the end; a page is closed instead
  bool resumed = false;            // the game resumes a stored one: said until the first key typed
  TintMode tints = TintMode::off;  // kept from the game before in the same window or page
  SizeClass size = SizeClass::wide;
  // The window's Ctrl+A and Ctrl+G, the page's Alt+A and Alt+G.
  AdviceModifier adviceModifier = AdviceModifier::control;
};

class MidEnd {
 public:
  MidEnd(const GameFollower& follower, const MessageLog& log, MidEndOptions options = {});

  // --- Inputs --------------------------------------------------------------------------------

  // A key the player typed for the game. Before the end: type it (and the notes of the front
  // end's own, a picture saved or the game resumed, go). At the end of a won game: the offer it
  // names, if any (none of those keys reaches the game).
  Actions keyTyped(Key key);
  // The keys the front end has queued that the game has not taken yet (an answer is not empty
  // while keys wait: a second click before the game took the first types nothing).
  void keysQueued(std::size_t count);
  // The pointer is over `country` (none: off the map, or the map not shown).
  void pointAt(std::optional<int> country);
  // A click or a tap on the map: what it types into the question, as the description says.
  Actions clicked(MapPoint at, Pointing pointing);
  // A key of the panel, the keypad or a question's button pressed: typed as that key, or the
  // offer it is at the end.
  Actions pressed(Key key);
  void setSizeClass(SizeClass size);
  // The tint key or button: the next tint mode.
  void stepTints();
  // The player asked for the picture to be saved (PrintScreen); `pictureSaved` when it was.
  Actions savePicture();
  void pictureSaved(const std::string& file);
  // The run stopped short of an end (a cycle limit): why, shown as the end.
  void stopped(const std::string& why);
  // The game has ended (won: by a side); from now on keys are the end's.
  void gameEnded(bool won);
  // The statistics of the player's games: at a game's start those of the games before it, at the
  // end this one included (shown with the end). Each time they show, as the moment's default.
  void statisticsKnown(StatisticsShown statistics);
  // The statistics key or button: the statistics shown or hidden, at any moment of the game.
  void statisticsKey();
  // A key of the replay viewer (or its panel's button) at the front end's time `now` (ms): the
  // viewer's command, and what it leaves the front end to do (continue with these keys, close the
  // viewer); none when the viewer stays.
  static Actions viewerKey(ReplayController& replay, Key key, double now);
  // The advice key or button: the advice shown or hidden. The front end works the advisor while
  // the description's advice wants it, and hands its figures back as they tighten (empty: being
  // worked on for a new question); the seed's difficulty likewise, once.
  void adviceKey();
  void adviceKnown(std::vector<advisor::Estimate> estimates, bool finished);
  void seedRated(const advisor::Chance& chance, std::string link = {});

  // --- What to draw ----------------------------------------------------------------------------

  // The description now (built again only when something it shows may have changed).
  const Description& describe();
  // Changes whenever the description may have changed: the game's reports or the inputs.
  std::uint64_t version() const;
  // The tint mode (for the next game in the same front end).
  TintMode tints() const { return tints_; }
  // Whether the countries have been dealt: the one rule of every front end (tints, highlights).
  bool dealt() const { return follower_.dealt(); }
  // The game's follower, for what follows the game from one description to the next (speech).
  const GameFollower& follower() const { return follower_; }

 private:
  void inputChanged() { ++inputsVersion_; }
  Actions typing(const std::string& text) const;
  std::optional<Action> offerFor(Key key) const;

  const GameFollower& follower_;
  const MessageLog& log_;
  bool offersLeave_;
  ViewInputs inputs_;
  std::size_t queued_ = 0;
  SizeClass size_ = SizeClass::wide;
  TintMode tints_ = TintMode::off;
  bool ended_ = false;
  bool won_ = false;
  std::uint64_t inputsVersion_ = 1;
  std::uint64_t describedInputs_ = 0;
  std::uint64_t describedFollower_ = ~std::uint64_t{0};
  std::uint64_t describedLog_ = ~std::uint64_t{0};
  Description description_;
  AdviceState advice_;
  StatisticsState statistics_;
};

}  // namespace conquest
