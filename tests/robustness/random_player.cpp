#include "robustness/random_player.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>
#include <sstream>

#include "robustness/screen_reading.hpp"
#include "screen/number_text.hpp"
#include "session/key_script.hpp"

namespace conquest::robustness {

namespace {

// What the game is asking for, read from the screen the way a person reads it.
enum class Prompt {
  seed,
  speed,
  anyKey,
  reinforce,
  attackTarget,
  attackSource,
  moveIn,
  moveFrom,
  moveTo,
  moveCount,
  menu,
  goAgain,
  unknown,
};

Prompt promptOf(const ScreenServices& screen) {
  const std::string before = textBeforeCursor(screen);
  struct Ending {
    std::string_view text;
    Prompt prompt;
  };
  static constexpr std::array<Ending, 11> endings{{
      {"Random Number Seed? ", Prompt::seed},
      {"PRESS ANY KEY TO CONTINUE", Prompt::anyKey},
      {"ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ", Prompt::reinforce},
      {" ATTACK WHO? ", Prompt::attackTarget},
      {"FROM WHICH OF YOUR COUNTRIES? ", Prompt::attackSource},
      {"HOW MANY TO MOVE? ", Prompt::moveIn},
      {"MOVE FROM WHERE? ", Prompt::moveFrom},
      {"MOVE TO WHERE? ", Prompt::moveTo},
      {"MOVE HOW MANY TROOPS? ", Prompt::moveCount},
      {"ATTACK, PASS, MOVE OR REFRESH", Prompt::menu},
      {"GO AGAIN", Prompt::goAgain},
  }};
  for (const Ending& ending : endings) {
    if (endsWith(before, ending.text)) return ending.prompt;
  }
  if (screen.column() == 1 && rowText(screen.picture(), screen.row() - 1)
                                  .starts_with("WOULD YOU LIKE A FAST OR SLOW GAME (F/S)")) {
    return Prompt::speed;
  }
  return Prompt::unknown;
}

// Entries that the game must take in its stride wherever a number is asked for: refused,
// fractional, negative, out of range, huge, too small, over-long and unreadable.
constexpr std::array<std::string_view, 44> oddNumbers{{
    "0",     "44",     "99",      "-1",       "43.5", "1E30", "1E39",   "-1E30",
    "-1E39", "0.5",    "7.5",     "6.5",      "12.4", ".5",   "5.",     "1E+",
    "-0",    "1E-50",  "X",       "",         "3,",   ",,",   "1D2",    "+3",
    " 12 ",  "-7",     "1e",      "-",        ".",    "nan",  "3.4E38", "1E-39",
    "-2.5",  "100000", "0.0001",  "1e1",      "   ",  "A",    "5,,7",   "1234567890123456789",
    "1E-45", "-1E-45", "-3.4E38", "16777217",
}};

// Keys pressed where they mean nothing, or something other than what is asked.
constexpr std::array<Key, 16> strayKeys{{
    Key::character('a'),
    Key::character('p'),
    Key::character('m'),
    Key::character('r'),
    Key::character('y'),
    Key::character('n'),
    Key::character('f'),
    Key::character('Z'),
    Key::character('7'),
    Key::character(' '),
    Key::character(static_cast<char>(keys::enter)),
    Key::character(static_cast<char>(keys::escape)),
    Key::character(static_cast<char>(keys::backspace)),
    Key::scanCode(scancode::up),
    Key::scanCode(scancode::f1),
    Key::scanCode(scancode::del),
}};

// How one game is played: a style chosen per game so that the batch holds eager and timid
// humans, and with them victories of all three sides.
struct Style {
  double chaos;         // chance that an answer is replaced by an odd one
  float minimumEdge;    // attack when the source has at least this many armies more
  double attackChance;  // chance to take a good attack at the menu
  double moveChance;    // chance to end a turn with a troop move
  float pressOnEdge;    // fight on while the attackers lead by at least this much
};

struct Attack {
  int source = 0;
  int target = 0;
  float edge = 0;
};

struct Move {
  int from = 0;
  int to = 0;
  float count = 0;
};

bool ownedByHuman(const WorldTable& world, int country) {
  return world.owner(country) == code(Side::human);
}

template <typename Visit>
void forNeighbours(const WorldTable& world, int country, Visit visit) {
  for (int slot = firstNeighbourSlot; slot <= lastNeighbourSlot; ++slot) {
    const int neighbour = static_cast<int>(world.neighbour(country, slot));
    if (neighbour > 0) visit(neighbour);
  }
}

bool bordersEnemy(const WorldTable& world, int country) {
  bool found = false;
  forNeighbours(world, country, [&](int n) { found = found || !ownedByHuman(world, n); });
  return found;
}

std::optional<Attack> bestAttack(const WorldTable& world) {
  std::optional<Attack> best;
  for (int source = 1; source <= countryCount; ++source) {
    if (!ownedByHuman(world, source)) continue;
    forNeighbours(world, source, [&](int target) {
      if (ownedByHuman(world, target)) return;
      const float edge = world.armies(source) - world.armies(target);
      if (std::isfinite(edge) && (!best || edge > best->edge)) best = Attack{source, target, edge};
    });
  }
  return best;
}

bool isNeighbourOf(const WorldTable& world, int country, int other) {
  bool found = false;
  forNeighbours(world, country, [&](int n) { found = found || n == other; });
  return found;
}

// Whether a plan made earlier in the turn still fits the board.
bool stillPossible(const WorldTable& world, const Attack& attack) {
  return ownedByHuman(world, attack.source) && !ownedByHuman(world, attack.target) &&
         isNeighbourOf(world, attack.source, attack.target);
}

// Whether the game accepts moving `count` of `from` armies onto `to` armies: it refuses a count
// that leaves less than one army behind or makes either count infinite.
bool moveAccepted(float from, float to, float count) {
  const float countPlusOne = count + 1.0f;
  if (countPlusOne > from) return false;
  return std::isfinite(from - count) && std::isfinite(to + count);
}

// A count the game accepts, the preferred one when it does.
std::optional<float> acceptedCount(float from, float to, float preferred) {
  const std::array<float, 5> tries{preferred, std::floor(from) - 1, std::floor(from - 1), 0, -1};
  for (float count : tries) {
    if (std::isfinite(count) && moveAccepted(from, to, count)) return count;
  }
  return std::nullopt;
}

bool stillPossible(const WorldTable& world, const Move& move) {
  return ownedByHuman(world, move.from) && ownedByHuman(world, move.to) &&
         isNeighbourOf(world, move.from, move.to) &&
         moveAccepted(world.armies(move.from), world.armies(move.to), move.count);
}

std::optional<Move> bestMove(const WorldTable& world) {
  std::optional<Move> best;
  int bestScore = -1;
  for (int from = 1; from <= countryCount; ++from) {
    if (!ownedByHuman(world, from)) continue;
    const bool interior = !bordersEnemy(world, from);
    forNeighbours(world, from, [&](int to) {
      if (!ownedByHuman(world, to)) return;
      const float armies = world.armies(from);
      const auto count = acceptedCount(armies, world.armies(to), std::floor(armies) - 1);
      if (!count) return;
      // Troops from the interior to a border are worth the most; any acceptable move will do.
      const int score =
          (interior ? 2 : 0) + (bordersEnemy(world, to) ? 1 : 0) + (*count >= 1 ? 4 : 0);
      if (score > bestScore) {
        bestScore = score;
        best = Move{from, to, *count};
      }
    });
  }
  return best;
}

// The shortest text that the line input reads back as exactly this value.
std::string numberText(float value) {
  std::string text(formatNumber(value).view());
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class RandomPlayer : public CheckingTerminal {
 public:
  RandomPlayer(std::uint64_t seed, const RandomPlayOptions& options)
      : CheckingTerminal(options.callsWithoutKey), random_(seed), maxKeys_(options.maxKeys) {
    chooseStyle();
  }

 protected:
  Key chooseKey(const Game& game) override {
    if (static_cast<long long>(keys().size()) >= maxKeys_) {
      throw StopRequest{StopReason::keysExhausted};
    }
    if (queue_.empty()) decide(game);
    const Key key = queue_.front();
    queue_.pop_front();
    return key;
  }

 private:
  void chooseStyle() {
    const int kind = random_.below(20);
    style_.chaos = kind < 4 ? 0.0 : 0.02 + 0.2 * static_cast<double>(random_.below(100)) / 100.0;
    if (kind < 11) {  // eager
      style_ = Style{style_.chaos, 1, 0.95, 0.5, 1};
    } else if (kind < 16) {  // careful
      style_ = Style{style_.chaos, 3, 0.8, 0.3, 2};
    } else {  // timid: mostly passes and so loses its countries
      style_ = Style{style_.chaos, 6, 0.15, 0.1, 3};
    }
  }

  bool odd() { return random_.chance(style_.chaos); }
  std::string oddNumber() {
    return std::string(
        oddNumbers[static_cast<std::size_t>(random_.below(static_cast<int>(oddNumbers.size())))]);
  }
  Key strayKey() {
    return strayKeys[static_cast<std::size_t>(random_.below(static_cast<int>(strayKeys.size())))];
  }
  void press(Key key) { queue_.push_back(key); }
  void press(char c) { queue_.push_back(Key::character(c)); }

  // Types a line and Enter, sometimes with edits that leave the line as it was meant.
  void typeLine(const std::string& text) {
    if (odd()) {
      switch (random_.below(6)) {
        case 0:  // a false start wiped out with Escape
          for (char c : oddNumber()) press(c);
          press(static_cast<char>(keys::escape));
          break;
        case 1:  // Backspace on the empty line changes nothing
          press(static_cast<char>(keys::backspace));
          break;
        case 2:  // keys without a character are ignored by the line input
          press(Key::scanCode(random_.chance(0.5) ? scancode::up : scancode::f10));
          break;
        case 3:  // an over-long line: the line keeps 255 characters
          for (int i = 0; i < 300; ++i) press(static_cast<char>('0' + random_.below(10)));
          press(static_cast<char>(keys::enter));
          return;
        default:
          break;
      }
    }
    for (char c : text) {
      press(c);
      if (odd()) {  // a slip corrected with Backspace or the left arrow
        press('9');
        press(random_.chance(0.5) ? Key::character(static_cast<char>(keys::backspace))
                                  : Key::scanCode(scancode::left));
      }
    }
    press(static_cast<char>(keys::enter));
  }

  void startTurnIfNew(const Game& game) {
    if (game.cyclesBegun == turnCycle_) return;
    turnCycle_ = game.cyclesBegun;
    attacksThisTurn_ = 0;
    attack_.reset();
    move_.reset();
  }

  void decide(const Game& game) {
    startTurnIfNew(game);
    const WorldTable& world = game.world;
    switch (promptOf(game.screen)) {
      case Prompt::seed:
        return typeLine(odd() ? oddNumber() : std::to_string(random_.below(1 << 30)));
      case Prompt::speed:
        return press(odd() ? strayKey() : Key::character(random_.chance(0.9) ? 'F' : 'S'));
      case Prompt::anyKey:
        return press(random_.chance(0.5) ? Key::character(' ') : strayKey());
      case Prompt::reinforce:
        return reinforce(game);
      case Prompt::menu:
        return menu(world);
      case Prompt::attackTarget:
        if (!attack_ || !stillPossible(world, *attack_)) attack_ = bestAttack(world);
        return typeLine(odd() || !attack_ ? oddNumber() : std::to_string(attack_->target));
      case Prompt::attackSource:
        return typeLine(odd() || !attack_ ? oddNumber() : std::to_string(attack_->source));
      case Prompt::goAgain:
        return goAgain(game.battle);
      case Prompt::moveIn:
        return moveIn(game);
      case Prompt::moveFrom:
        if (!move_ || !stillPossible(world, *move_)) move_ = bestMove(world);
        return typeMoveCountry(move_ ? move_->from : 0, true);
      case Prompt::moveTo:
        return typeMoveCountry(move_ ? move_->to : 0, false);
      case Prompt::moveCount:
        return moveCount(world);
      case Prompt::unknown:
        break;
    }
    // A screen the player does not know: any key, and Enter now and then to end a line.
    press(random_.chance(0.3) ? Key::character(static_cast<char>(keys::enter)) : strayKey());
  }

  void reinforce(const Game& game) {
    const WorldTable& world = game.world;
    const float pool = game.reinforcementPool;
    // The whole pool on the source of the best attack, or where it keeps every count finite.
    int country = 0;
    if (const auto attack = bestAttack(world);
        attack && std::isfinite(world.armies(attack->source) + pool)) {
      country = attack->source;
    }
    for (int c = 1; c <= countryCount && country == 0; ++c) {
      if (ownedByHuman(world, c) && std::isfinite(world.armies(c) + pool)) country = c;
    }
    std::string countryText = std::to_string(country);
    std::string countText = numberText(pool);
    if (odd()) countryText = oddNumber();
    if (odd()) {
      switch (random_.below(4)) {
        case 0:  // part of the pool, so the dialogue goes round again
          countText = numberText(std::floor(pool / 2));
          break;
        case 1:  // more than the pool: refused
          countText = numberText(pool + 1);
          break;
        default:
          countText = oddNumber();
          break;
      }
    }
    const std::array<std::string_view, 4> separators{",", ", ", " ", " , "};
    typeLine(countryText +
             std::string(separators[static_cast<std::size_t>(
                 random_.below(static_cast<int>(separators.size())))]) +
             countText);
  }

  void menu(const WorldTable& world) {
    if (odd()) return press(random_.chance(0.3) ? Key::character('R') : strayKey());
    if (odd()) {  // any choice at all, whether or not it can be carried out
      const std::array<char, 4> choices{'A', 'M', 'P', 'R'};
      return press(choices[static_cast<std::size_t>(random_.below(4))]);
    }
    attack_.reset();
    move_.reset();
    if (attacksThisTurn_ < 40) {
      const auto attack = bestAttack(world);
      if (attack && attack->edge >= style_.minimumEdge && random_.chance(style_.attackChance)) {
        attack_ = attack;
        ++attacksThisTurn_;
        lastBattle_.reset();
        return press('A');
      }
    }
    if (random_.chance(style_.moveChance)) {
      if (const auto move = bestMove(world)) {
        move_ = move;
        return press('M');
      }
    }
    press('P');
  }

  void goAgain(const BattleState& battle) {
    if (odd()) press(strayKey());
    const std::array<float, 2> counts{battle.attackerArmies, battle.defenderArmies};
    const bool changed = !lastBattle_ || *lastBattle_ != counts;
    lastBattle_ = counts;
    const bool pressOn = changed && battle.attackerArmies >= 2 &&
                         battle.attackerArmies - battle.defenderArmies >= style_.pressOnEdge;
    press(pressOn ? 'Y' : 'N');
  }

  void moveIn(const Game& game) {
    if (odd()) return typeLine(oddNumber());
    // The source holds what is left of the attackers; the conquered country holds nothing yet.
    const float armies = game.battle.attackerArmies;
    const bool sourceAtFront = attack_ && bordersEnemy(game.world, attack_->source);
    // Half the troops when the source still borders an enemy, else all but one.
    const float preferred = sourceAtFront ? std::floor(armies / 2) : std::floor(armies) - 1;
    const auto count = acceptedCount(armies, 0, preferred);
    typeLine(count ? numberText(*count) : oddNumber());
  }

  void moveCount(const WorldTable& world) {
    if (odd()) return typeLine(oddNumber());
    if (!move_ || !movePlanTyped_) {
      // The countries typed were not the planned ones: a count that most origins allow.
      return typeLine(random_.chance(0.5) ? "0" : "-1");
    }
    const auto count =
        acceptedCount(world.armies(move_->from), world.armies(move_->to), move_->count);
    typeLine(count ? numberText(*count) : oddNumber());
  }

  // The origin or destination of the planned move, or an odd number in its place.
  void typeMoveCountry(int country, bool first) {
    const bool oddEntry = odd() || !move_;
    if (first) movePlanTyped_ = !oddEntry;
    if (oddEntry) movePlanTyped_ = false;
    typeLine(oddEntry ? oddNumber() : std::to_string(country));
  }

  PlayerRandom random_;
  long long maxKeys_;
  Style style_{};
  std::deque<Key> queue_;
  int turnCycle_ = -1;
  int attacksThisTurn_ = 0;
  std::optional<Attack> attack_;
  std::optional<Move> move_;
  bool movePlanTyped_ = false;
  std::optional<std::array<float, 2>> lastBattle_;
};

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
  // FNV-1a over the eight bytes of the value.
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::uint64_t bitsOf(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

}  // namespace

std::uint64_t stateHash(const Game& game) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const auto& slot : game.world.cell) {
    for (float value : slot) hash = mix(hash, bitsOf(value));
  }
  hash = mix(hash, bitsOf(game.tally.humanCountries));
  hash = mix(hash, bitsOf(game.tally.sovietCountries));
  hash = mix(hash, bitsOf(game.tally.marketCountries));
  hash = mix(hash, game.random.state);
  hash = mix(hash, game.screen.pauseSteps());
  const Picture& picture = game.screen.picture();
  hash = mix(hash, picture.mode() == DisplayMode::graphics ? 1 : 0);
  hash = mix(hash, static_cast<std::uint64_t>(game.screen.row() * 100 + game.screen.column()));
  for (int row = 1; row <= textRows; ++row) {
    for (int column = 1; column <= textColumns; ++column) {
      hash = mix(hash, picture.cell(row, column));
    }
  }
  for (std::uint8_t pixel : picture.pixels().pixels) hash = mix(hash, pixel);
  return hash;
}

RandomGame playRandomGame(std::uint64_t seed, const RandomPlayOptions& options) {
  RandomPlayer player(seed, options);
  if (options.onKey) player.observeKeys(options.onKey);
  // The game object holds the picture and the dice tables: too big for a thread's stack.
  const auto game = std::make_unique<Game>(player, options.observer);
  player.watch(*game);
  if (options.onGame) options.onGame(*game);

  RandomGame result;
  result.seed = seed;
  try {
    result.outcome = runGame(*game, options.maxCycles);
    if (result.outcome.ending == Ending::victory) {
      const Side winner = *result.outcome.winner;
      if (game->tally.of(winner) != static_cast<float>(countryCount)) {
        result.failure = "the winner does not hold all 43 countries";
      }
    }
  } catch (const InvariantFailure& failure) {
    result.failure = failure.what;
  }
  result.cycles = game->cyclesBegun;
  result.keys = player.keys();
  result.stateHash = stateHash(*game);
  result.messageRows =
      rowText(game->screen.picture(), 23) + "\n" + rowText(game->screen.picture(), 24) + "\n";
  return result;
}

std::string keyScriptOf(const std::vector<Key>& keys) {
  std::string script;
  for (Key key : keys) script += formatKey(key);
  return script;
}

std::string escaped(std::string_view script) {
  std::string text;
  for (char c : script) {
    switch (c) {
      case '\n':
        text += "\\n";
        break;
      case '\b':
        text += "\\b";
        break;
      case '\x1b':
        text += "\\e";
        break;
      case '\\':
        text += "\\\\";
        break;
      default:
        text += c;
    }
  }
  return text;
}

std::string failureReport(const RandomGame& game) {
  std::ostringstream text;
  text << "random game with player seed " << game.seed << " failed after " << game.keys.size()
       << " keys in cycle " << game.cycles << ": " << game.failure << "\n"
       << "message rows at the end:\n"
       << game.messageRows
       << "key script (\\n Enter, \\b Backspace, \\e Escape): " << escaped(keyScriptOf(game.keys))
       << "\n";
  return text.str();
}

}  // namespace conquest::robustness
