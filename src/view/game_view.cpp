/*
 * Builds the complete description of the game that the views show, as plain values and ready-made
 * words, from the follower, the message log and the inputs. describeGame fills it in a fixed
 * order: the deal and owners first, then legend, continents, attack and board, then the question
 * or the end, and last the decision aids, which read what was filled before. describeQuestion
 * holds the words and keys of each question, and keypadKeys and clickTyping derive from its result
 * what a keypad offers and what a click types.
 */
#include "view/game_view.hpp"

#include <algorithm>
#include <bit>
#include <string_view>

#include "game/game.hpp"
#include "view/decision_aids.hpp"
#include "world/adjacency.hpp"
#include "world/continents.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

// Sets the order of the legend's lines.
constexpr std::array<Side, 3> playOrder{Side::human, Side::sovietBlock, Side::commonMarket};

std::string joined(const std::vector<int>& numbers, const char* between) {
  std::string words;
  for (const int n : numbers) {
    if (!words.empty()) words += between;
    words += std::to_string(n);
  }
  return words;
}

// Runs of three or more consecutive numbers as their ends: "1-10", "15 16 21-23 29 30".
std::string runsText(const std::vector<int>& sorted) {
  // The numbers must be sorted and without duplicates, since a run goes on just while each number
  // is one above the last.
  std::string words;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t end = i;
    while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1) ++end;
    if (!words.empty()) words += ' ';
    words += std::to_string(sorted[i]);
    // `end` is the index of the run's last number, so two past `i` means at least three numbers:
    // 21 22 23 becomes "21-23". A pair such as 15 16 is written out, and a single number has
    // already been added above.
    if (end >= i + 2) {
      words.append("-").append(std::to_string(sorted[end]));
    } else if (end == i + 1) {
      words.append(" ").append(std::to_string(sorted[end]));
    }
    i = end + 1;
  }
  return words;
}

// Each continent's mask has a country's bit at the country's own number, so country 5 is bit 5,
// not bit 4. The result counts from 1, which leaves 0 for a country in no mask.
int continentOf(int country) {
  for (std::size_t n = 0; n < continents.size(); ++n) {
    if ((continentMasks[n] >> country) & 1) return static_cast<int>(n) + 1;
  }
  return 0;
}

KeyWord keyWord(std::string label, Key key, std::string words) {
  return KeyWord{std::move(label), key, std::move(words)};
}

std::string attackWords(const AttackLine& attack) {
  const std::string who(namesOf(attack.attacker).title);
  // A source of 0 means the target is chosen but not yet where the attack comes from, so there are
  // no army counts to give.
  if (attack.from == 0) return who + " choose " + std::to_string(attack.to) + " to attack";
  std::string words = who + (attack.attacker == Side::human ? " attack " : " attacks ") +
                      std::to_string(attack.to) + " from " + std::to_string(attack.from) + ": " +
                      numberText(attack.attackers) + " against " + numberText(attack.defenders);
  if (!attack.underWay) words += " (ended)";
  return words;
}

}  // namespace

SideWords sideWords(Side side) {
  const SideNames& names = namesOf(side);
  return {names.title, names.heading, names.chart};
}

std::string countriesText(int countries) {
  return std::to_string(countries) + (countries == 1 ? " country" : " countries");
}

// The switch has no default, so a new Question needs its own case here or it is described with
// empty words and no keys. The click fields set here also steer keypadKeys, clickTyping and
// clickWords.
QuestionLine describeQuestion(Question question) {
  QuestionLine line;
  line.question = question;
  const Key enter = Key::character(static_cast<char>(keys::enter));
  const auto letter = [](char c) { return Key::character(c); };
  switch (question) {
    case Question::seed:
      line.words = "Random seed: type a number";
      line.keys = {keyWord("Enter", enter, "start")};
      break;
    case Question::speed:
      line.words = "Fast or slow game";
      line.keys = {keyWord("F", letter('F'), "fast"),
                   keyWord("S", letter('S'), "slow (so does any other key)")};
      line.ignoresLowerCase = true;
      break;
    case Question::anyKey:
      line.words = "Any key goes on";
      line.keys = {keyWord("Space", letter(' '), "go on")};
      break;
    case Question::placement:
      line.words = "Place armies: type a country, a comma and the armies, as 12,3";
      line.keys = {keyWord("Enter", enter, "place")};
      line.clickTypesCountry = true;
      // A click answers just the first half of a placement: on country 12 it types "12," and
      // leaves the armies to be typed. The suffix also tells keypadKeys that this answer is more
      // than a country number.
      line.clickSuffix = ",";
      break;
    case Question::actionMenu:
      line.words = "Attack, pass, move or refresh";
      line.keys = {keyWord("A", letter('A'), "attack"), keyWord("P", letter('P'), "pass"),
                   keyWord("M", letter('M'), "move"), keyWord("R", letter('R'), "refresh")};
      line.ignoresLowerCase = true;
      break;
    case Question::attackTarget:
      line.words = "Country to attack: type its number";
      line.keys = {keyWord("Enter", enter, "choose")};
      line.clickTypesCountry = true;
      break;
    case Question::attackSource:
      line.words = "Country to attack from: type its number";
      line.keys = {keyWord("Enter", enter, "choose")};
      line.clickTypesCountry = true;
      break;
    case Question::goAgain:
      line.words = "Attack again";
      line.keys = {keyWord("Y", letter('Y'), "yes"), keyWord("N", letter('N'), "no")};
      line.ignoresLowerCase = true;
      break;
    case Question::moveInCount:
      line.words = "Armies to move in: type a number";
      line.keys = {keyWord("Enter", enter, "move")};
      break;
    case Question::moveOrigin:
      line.words = "Country to move troops from: type its number";
      line.keys = {keyWord("Enter", enter, "choose")};
      line.clickTypesCountry = true;
      break;
    case Question::moveDestination:
      line.words = "Country to move troops to: type its number";
      line.keys = {keyWord("Enter", enter, "choose")};
      line.clickTypesCountry = true;
      break;
    case Question::moveCount:
      line.words = "Armies to move: type a number";
      line.keys = {keyWord("Enter", enter, "move")};
      break;
  }
  // Built after the switch so that it follows whatever words and keys the case set; the question
  // of another attack gives "Attack again: Y yes, N no".
  line.spoken = line.words + ":";
  for (std::size_t k = 0; k < line.keys.size(); ++k) {
    line.spoken += (k == 0 ? " " : ", ") + line.keys[k].label + " " + line.keys[k].words;
  }
  return line;
}

// The keys a keypad on the screen should offer for a question: the question's own when one key
// answers it, else what is needed to type a line.
std::vector<KeyWord> keypadKeys(const QuestionLine& question) {
  // A question of one key takes its own keys alone: a digit at the menu or at GO AGAIN does
  // nothing, and at the fast-or-slow question it would only give the slow game without a word.
  switch (question.question) {
    case Question::speed:
    case Question::anyKey:
    case Question::actionMenu:
    case Question::goAgain:
      return question.keys;
    default:
      break;
  }
  // A line: the digits, the signs its answer can use, Backspace and Enter. A country is a whole
  // number; the seed and the counts may be negative or have a fraction; a placement is two
  // numbers with a comma between.
  std::vector<KeyWord> keys;
  for (const char digit : std::string_view("1234567890")) {
    keys.push_back(keyWord(std::string(1, digit), Key::character(digit), std::string(1, digit)));
  }
  // A placement also lets a click type a country, but its suffix makes this false, so it gets the
  // point and the minus for its armies besides the comma. The questions that want a country alone
  // get neither.
  const bool country = question.clickTypesCountry && question.clickSuffix.empty();
  if (question.question == Question::placement) {
    keys.push_back(keyWord(",", Key::character(','), "comma"));
  }
  if (!country) {
    keys.push_back(keyWord(".", Key::character('.'), "point"));
    keys.push_back(keyWord("-", Key::character('-'), "minus"));
  }
  keys.push_back(keyWord("Backspace", Key::character(static_cast<char>(keys::backspace)),
                         "delete the last character"));
  keys.push_back(keyWord("Enter", Key::character(static_cast<char>(keys::enter)), "Enter"));
  return keys;
}

// None where a click does not type a country, which includes the action menu: there addClicks
// writes the attack's keys itself. For country 12 the result is "12" at the choice of a target and
// "12," at a placement.
std::optional<std::string> clickTyping(const QuestionLine& question, int country) {
  if (!question.clickTypesCountry || country < 1 || country > countryCount) return std::nullopt;
  return std::to_string(country) + question.clickSuffix;
}

std::vector<LegendLine> describeLegend(const WorldTable& world, bool dealt,
                                       std::optional<Side> turn) {
  std::vector<LegendLine> legend;
  for (const Side side : playOrder) {
    LegendLine line;
    line.side = side;
    line.marker = namesOf(side).marker;
    line.title = namesOf(side).title;
    // The owned countries come as a mask with one bit each, so counting the bits counts the
    // countries. Before the deal the count is given as 0 whatever the table holds.
    line.countries = dealt ? std::popcount(countriesOwnedBy(world, side)) : 0;
    line.countriesText = countriesText(line.countries);
    // With no turn given, the comparison is false for every side and no line is marked as playing.
    line.plays = turn == side;
    legend.push_back(std::move(line));
  }
  return legend;
}

GameView describeGame(const GameFollower& follower, const MessageLog& log,
                      const ViewInputs& inputs) {
  GameView view;
  const Game& game = follower.game();
  const WorldTable& world = game.world;
  view.dealt = follower.dealt();
  // Reads view.dealt by reference, so that must be set before the first call. Until the deal it
  // gives no owner, and the continents and the board then show none, whatever the world table
  // holds.
  const auto ownerOf = [&](int country) -> std::optional<Side> {
    return view.dealt ? sideOf(world.owner(country)) : std::nullopt;
  };

  // Once there is a winner no turn is passed on, so the legend marks nobody as playing.
  view.legend =
      describeLegend(world, view.dealt, follower.winner() ? std::nullopt : follower.turn());

  for (std::size_t n = 0; n < continents.size(); ++n) {
    const Continent& continent = continents[n];
    ContinentLine line;
    line.number = static_cast<int>(n) + 1;
    // Just the first memberCount entries of the array are members; the same holds for the
    // neighbour lists below and their count.
    line.members.assign(continent.members.begin(),
                        continent.members.begin() + continent.memberCount);
    std::sort(line.members.begin(), line.members.end());
    line.membersText = runsText(line.members);
    line.bonus = continent.bonus;
    // Starts from the first member's owner and drops it at the first member owned by another. The
    // loop can clear the holder but not set it, so a later match does not bring it back. Before
    // the deal it is none from the start.
    line.holder = ownerOf(line.members.front());
    for (const int member : line.members) {
      if (ownerOf(member) != line.holder) line.holder.reset();
    }
    line.words = "Continent " + std::to_string(line.number) + ": " + line.membersText + ", bonus " +
                 numberText(line.bonus) + ", held by " +
                 (line.holder ? std::string(namesOf(*line.holder).title) + " " +
                                    std::string(namesOf(*line.holder).marker)
                              : std::string(view.dealt ? "nobody whole" : "nobody yet"));
    view.continents.push_back(std::move(line));
  }

  view.log = log.lines();

  const std::optional<ShownAttack> shown = follower.attack();
  if (shown) {
    AttackLine attack;
    attack.attacker = shown->side;
    // The owner is read from the world table as it stands now, not kept from when the attack
    // began.
    attack.defender = ownerOf(shown->to);
    attack.from = shown->from;
    attack.to = shown->to;
    attack.attackers = shown->attackers;
    attack.defenders = shown->defenders;
    attack.underWay = shown->underWay;
    attack.words = attackWords(attack);
    view.attack = std::move(attack);
  }

  for (int country = 1; country <= countryCount; ++country) {
    CountryLine& line = view.board[static_cast<std::size_t>(country - 1)];
    line.number = country;
    line.owner = ownerOf(country);
    line.armies = world.armies(country);
    // While an attack is under way its two countries show the attack's own counts instead of the
    // world table's, so the board agrees with the attack line. Without a source there are no such
    // counts, and the table's armies stay. This must come before armiesText is made, since the
    // country's words and its neighbours' lists are built from that text.
    if (shown && shown->underWay && shown->from != 0) {
      if (country == shown->from) line.armies = shown->attackers;
      if (country == shown->to) line.armies = shown->defenders;
    }
    line.armiesText = numberText(line.armies);
    line.continent = continentOf(country);
    // This table is indexed by the country's number itself, while view.board starts with country 1
    // at index 0.
    const NeighbourList& neighbours = neighbourLists[static_cast<std::size_t>(country)];
    line.neighbours.assign(neighbours.countries.begin(),
                           neighbours.countries.begin() + neighbours.count);
    std::sort(line.neighbours.begin(), line.neighbours.end());
    line.neighboursText = joined(line.neighbours, ", ");
    line.words = "Country " + std::to_string(country) + ": ";
    if (line.owner) {
      line.words += std::string(namesOf(*line.owner).title) + " " +
                    std::string(namesOf(*line.owner).marker) + ", ";
    }
    // Exactly one army takes the singular; 0 and 2.5 both read as "armies".
    line.words += line.armiesText + (line.armies == 1.0f ? " army" : " armies");
  }

  // A second pass, because a neighbour may have a higher number and its owner and army text are
  // ready only when the first loop has finished. Before the deal the neighbours are listed as bare
  // numbers.
  for (CountryLine& line : view.board) {
    std::vector<std::string> around;
    for (const int neighbour : line.neighbours) {
      const CountryLine& next = view.board[static_cast<std::size_t>(neighbour - 1)];
      std::string words = std::to_string(neighbour);
      if (next.owner) {
        words += " (" + std::string(namesOf(*next.owner).title) + ", " + next.armiesText + ")";
      }
      around.push_back(std::move(words));
    }
    for (const std::string& words : around) {
      if (!line.neighboursHeld.empty()) line.neighboursHeld += ", ";
      line.neighboursHeld += words;
    }
  }

  // A pointer value outside 1 to 43 is left out, so the decision aids can take view.hover as a
  // country's number.
  if (inputs.hover && *inputs.hover >= 1 && *inputs.hover <= countryCount)
    view.hover = inputs.hover;

  // A game counts as ended here when somebody has won, when the human is out, or when a reason for
  // stopping was passed in.
  const bool ended = follower.winner() || follower.humanOut() || !inputs.stopped.empty();
  // A winner hides the question, but the other two endings do not, so a view can hold both a
  // question and an end. The line about who is playing needs a turn, no question shown and no
  // ending.
  if (follower.question() && !follower.winner()) {
    view.question = describeQuestion(*follower.question());
  } else if (follower.turn() && !ended) {
    view.playing = std::string(namesOf(*follower.turn()).title) + " playing...";
  }

  if (ended) {
    EndLine end;
    end.winner = follower.winner();
    end.cycles = follower.cycle();
    end.chart = follower.history();
    // The order decides which ending is told when several hold: a win first, then the reason for
    // stopping. The last branch is reached just when the human is out, and it alone adds a detail.
    if (end.winner) {
      end.sentence = winnerText(*end.winner) + " IN CYCLE " + std::to_string(end.cycles);
    } else if (!inputs.stopped.empty()) {
      end.sentence = inputs.stopped;
    } else {
      end.sentence = "YOU OWN NO COUNTRY ANY MORE";
      end.detail =
          "The two powers play on without you, and may hold each other forever: close the game "
          "to stop watching.";
    }
    end.statistics = inputs.statistics;
    view.end = std::move(end);
  }

  view.refusal = follower.refusal();
  if (!follower.note().empty()) view.notes.push_back(follower.note());
  if (!inputs.screenshot.empty()) view.notes.push_back("Picture saved: " + inputs.screenshot);
  if (inputs.resumed) view.notes.push_back("The game resumed where it was left.");
  // Must stay after the steps above: it reads the question, the board, the attack and the hover
  // from the view, and adds the odds, hints and clicks. With no question or before the deal it
  // adds nothing.
  addDecisionAids(view, follower, inputs);
  return view;
}

}  // namespace conquest
