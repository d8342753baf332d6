#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/statistics.hpp"
#include "report/game_follower.hpp"
#include "report/message_log.hpp"
#include "screen/key.hpp"
#include "screen/observer.hpp"
#include "view/attack_odds.hpp"
#include "world/world.hpp"

namespace conquest {

// Everything shown beside the picture, described once as plain values built from the core's
// reports (the follower and the message log) and the game's state. The window lays it out in
// rows of its panel and paints them; the page receives it as JSON (game_view_json) and turns it
// into DOM, which a screen reader reads. No front end composes any of this meaning itself.

// A side in the legend, in the order of play: YOU, SOVIET BLOCK, COMMON MARKET.
struct LegendLine {
  Side side = Side::human;
  std::string marker;  // the board's marker as text: "*", "◊", "Δ"
  std::string title;   // "YOU", "SOVIET BLOCK", "COMMON MARKET"
  // The countries the side owns on the world table now: the one rule of every count shown
  // (the game's own tally lags behind it during a move-in).
  int countries = 0;
  std::string countriesText;  // "13 countries", "1 country"
  bool plays = false;         // its turn is under way
};

// A continent: its members as runs of consecutive numbers ("15 16 21-23 29 30"), its bonus and
// the side that holds all of it (none before the deal, and none while it is split).
struct ContinentLine {
  int number = 0;  // 1..6 in the game's table order
  std::vector<int> members;
  std::string membersText;
  float bonus = 0;
  std::optional<Side> holder;
  std::string words;  // "Continent 2: 11-14, bonus 2, held by YOU *"
};

// A country as text: the board's row of it.
struct CountryLine {
  int number = 0;
  std::optional<Side> owner;  // none before the deal
  // The armies it holds, as the picture will show them: during an attack the counts the last
  // exchange left, which the world table takes only when the attack ends.
  float armies = 0;
  std::string armiesText;       // "4", "2.5"
  int continent = 0;            // 1..6
  std::vector<int> neighbours;  // ascending
  std::string neighboursText;   // "12, 14, 15"
  // Each neighbour with its owner and armies, so that a row needs no other: "12 (YOU, 4), 14
  // (SOVIET BLOCK, 3)"; the numbers alone before the deal.
  std::string neighboursHeld;
  std::string words;  // "Country 13: YOU *, 4 armies", the line under the pointer
};

// A key the current question accepts, and what it does.
struct KeyWord {
  std::string label;  // "A", "Enter", "Space"
  Key key;            // typed when the key's button or span is clicked
  std::string words;  // "attack"
};

// The question the game waits on, in words, with the keys it accepts, and what a click on a
// country types into it.
struct QuestionLine {
  Question question = Question::seed;
  std::string words;  // "Attack, pass, move or refresh"
  std::vector<KeyWord> keys;
  // The question and its keys in one sentence: "Attack, pass, move or refresh: A attack, P pass,
  // M move, R refresh".
  std::string spoken;
  bool clickTypesCountry = false;  // a click on a country types its number...
  std::string clickSuffix;         // ...followed by this (a comma at the placement)
  // Whether a lower-case letter is ignored here (a key question); a line question takes it.
  bool ignoresLowerCase = false;
  // Nothing is typed into the answer yet (a click adds to an empty answer only).
  bool answerEmpty = true;
};

// The attack in progress: the sides, the countries and the counts now. The odds of the attack
// fought to the end (odds/battle_odds) belong here too, when a front end shows them.
struct AttackLine {
  Side attacker = Side::human;
  std::optional<Side> defender;
  int from = 0;  // 0 while only the target is chosen
  int to = 0;
  float attackers = 0;
  float defenders = 0;
  bool underWay = false;  // false: just ended, or only its target chosen so far
  std::string words;      // "YOU attack 22 from 12: 5 against 3"
};

// The statistics of the player's games shown with the end: lines of words
// (history/statistics_words) and the finished games for the chart of wins over time and cycles
// per win, oldest first.
struct StatisticsShown {
  std::vector<std::string> lines;
  std::vector<FinishedGame> games;
};

// The end of the game: who won, or that the human is out, and the chart's data.
struct EndLine {
  std::optional<Side> winner;  // none when the human is out and the powers play on
  int cycles = 0;
  std::string sentence;            // "YOU HAVE WON IN CYCLE 12", "YOU OWN NO COUNTRY ANY MORE"
  std::string detail;              // what follows, in a sentence
  std::vector<CycleCounts> chart;  // countries per side at the start of each cycle
  StatisticsShown statistics;      // the player's games so far, this one included, when known
  int chartTop = countryCount;     // the chart's top: every country one side's
};

// What a front end knows that the game does not: the pointer, and its own events.
struct ViewInputs {
  std::optional<int> hover;  // the country under the pointer
  // Keys the front end has queued that the game has not taken yet: the answer is not empty.
  bool keysWaiting = false;
  std::string screenshot;  // the file the last PrintScreen wrote, if any
  bool resumed = false;    // the game was resumed from a stored one
  std::string stopped;     // why the run stopped short of an end (a cycle limit), if it did
  // The statistics of the player's games: until the end those of the games before this one, at
  // the end this one included (the front end's, read from its history then). The end's summary
  // holds them; before it the mid-end shows them on request (midend/statistics_view.hpp).
  StatisticsShown statistics;
};

struct GameView {
  std::vector<LegendLine> legend;
  bool dealt = false;  // the countries have owners (from the first cycle's board on)
  std::vector<ContinentLine> continents;
  // The log with its headings and notes, the open entries as they stand: the log's own lines,
  // which grow through the game (a front end sends on only what is new or changed).
  std::span<const LogLine> log;
  std::optional<QuestionLine> question;
  std::string playing;       // while no question is asked: "SOVIET BLOCK playing..."
  std::optional<int> hover;  // the country under the pointer: its board line's words
  std::string hoverClick;    // what a click on it would do now, in a sentence (view/click_words)
  std::array<CountryLine, countryCount> board;
  std::optional<AttackLine> attack;
  std::optional<EndLine> end;
  std::string refusal;             // why the last answer was refused, while its question stands
  std::vector<std::string> notes;  // the lower-case note, the screenshot, "game resumed"
  // The odds of the attack in view: the one under way at "GO AGAIN", the typed or pointed source
  // against the chosen target, or the best attack on the enemy country under the pointer.
  std::optional<OddsLine> odds;
  // The odds shown while the pointer is on each country (index: its number - 1), for a front end
  // that follows the pointer itself; empty where there are none.
  std::array<std::string, countryCount> pointedOdds;
  // At the choice of a target: every attack the human can make, the likeliest first.
  std::vector<OddsLine> attacks;
  // The game's hard rules where they bite: what the current question does with an answer.
  std::vector<std::string> hints;
  // What a click on each country (index: its number - 1) types now; empty where it types nothing.
  std::array<std::string, countryCount> clicks;
};

GameView describeGame(const GameFollower& follower, const MessageLog& log,
                      const ViewInputs& inputs);

// The question's words, keys and click typing.
QuestionLine describeQuestion(Question question);

// The on-screen keypad for a question, so an answer needs no keyboard, with only the keys the
// question takes: at a question of one key its keys (A, P, M and R at the menu); at a line the
// digits 1..9 and 0, the signs its answer can use (the comma at the placement; the point and the
// minus but for a country), then Backspace and Enter.
std::vector<KeyWord> keypadKeys(const QuestionLine& question);

// What a click on `country` types into the question: its number, then the question's suffix;
// none where the question takes no country, or for no country.
std::optional<std::string> clickTyping(const QuestionLine& question, int country);

// The legend for a world: the sides in the order of play with the countries they own on it (none
// before the deal), `turn` the side that plays.
std::vector<LegendLine> describeLegend(const WorldTable& world, bool dealt,
                                       std::optional<Side> turn);

// A side's words as the front ends show them: its title ("SOVIET BLOCK"), its turn's heading in
// the log ("YOUR TURN"), and its name in the end chart's key ("SOVIET"). A front end takes them
// here, never from the world's table of names.
struct SideWords {
  std::string_view title;
  std::string_view heading;
  std::string_view chart;
};
SideWords sideWords(Side side);

// "13 countries", "1 country".
std::string countriesText(int countries);

}  // namespace conquest
