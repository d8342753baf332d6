#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robustness/random_player.hpp"
#include "rules/reinforcement.hpp"

namespace conquest::test {
namespace {

std::string rowText(const Picture& picture, int row) {
  std::string text;
  for (int column = 1; column <= textColumns; ++column) {
    const std::uint8_t c = picture.cell(row, column);
    text += c == 0 ? ' ' : static_cast<char>(c);
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What the message rows show when the game asks each question (the first text found on row 23 or
// 24 will do). A placement asked again after a refusal may show only the refusal: a long entry
// scrolls the question away.
struct Prompt {
  Question question;
  std::string_view text;
  std::string_view otherwise = {};
};
constexpr Prompt prompts[] = {
    {Question::speed, "WOULD YOU LIKE A FAST OR SLOW GAME (F/S)"},
    {Question::anyKey, "PRESS ANY KEY TO CONTINUE"},
    {Question::placement, "TROOPS TO ADD", "THAT IS NOT YOUR COUNTRY"},
    {Question::actionMenu, "ATTACK, PASS, MOVE OR REFRESH"},
    {Question::attackTarget, "ATTACK WHO"},
    {Question::attackSource, "FROM WHICH OF YOUR COUNTRIES"},
    {Question::goAgain, "GO AGAIN"},
    {Question::moveInCount, "HOW MANY TO MOVE"},
    {Question::moveOrigin, "MOVE FROM WHERE"},
    {Question::moveDestination, "MOVE TO WHERE"},
    {Question::moveCount, "MOVE HOW MANY TROOPS"},
};

// Checks every report against the game at the moment it is made: the screen's rows, the world
// table, the tally and the battle. The first fault found is kept.
class ReportChecker final : public Observer {
 public:
  void watch(const Game& game) { game_ = &game; }
  std::string fault;
  int reports[14] = {};

  void entryBegins(EntryId entry, int row) override {
    ++reports[0];
    check(game_->screen.picture().mode() == DisplayMode::graphics, "an entry off the board");
    check(row == 23 || row == 24, "an entry outside rows 23 and 24");
    check(entry == begun_ + 1, "entries not numbered in the order they began");
    begun_ = entry;
    open_.push_back({entry, {}});
    check(open_.size() <= 2, "more open entries than message rows");
  }
  void entryChanged(EntryId entry, std::string_view text) override {
    ++reports[11];
    OpenEntry* open = find(entry);
    check(open != nullptr, "a change of an entry not open");
    if (open != nullptr) open->text = text;
    check(shownOnAMessageRow(text), "an entry that is not on its row: " + std::string(text));
  }
  void entryEnds(EntryId entry, std::string_view text) override {
    ++reports[12];
    OpenEntry* open = find(entry);
    check(open != nullptr && open->text == text, "an entry ended with a text it was not told");
    // It ends just before its row is blanked or written over: it still shows.
    check(shownOnAMessageRow(text), "an entry ended off its row: " + std::string(text));
    std::erase_if(open_, [&](const OpenEntry& o) { return o.entry == entry; });
  }
  void cycleBegins(int cycle) override {
    ++reports[1];
    check(cycle == cycle_ + 1 && cycle == game_->cyclesBegun, "cycles out of order");
    cycle_ = cycle;
    turn_.reset();
  }
  void turnBegins(Side side) override {
    ++reports[2];
    const bool inOrder = side == Side::human         ? !turn_
                         : side == Side::sovietBlock ? (!turn_ || *turn_ == Side::human)
                                                     : turn_ == Side::sovietBlock;
    check(inOrder, "turns out of order");
    if (turn_ == Side::human) check(pool_ == 0, "the placements do not spend the allowance");
    turn_ = side;
    pool_ = side == Side::human ? reinforcementAllowance(game_->world, game_->tally, side) : 0;
  }
  void placed(Side side, int country, float armies) override {
    ++reports[3];
    check(turn_ == side, "a placement outside its side's turn");
    if (side == Side::human) {
      check(game_->world.owner(country) == code(Side::human), "placed on a foreign country");
      pool_ -= armies;  // as the game takes each placement from the pool
      check(pool_ == game_->reinforcementPool, "a placement that is not what the pool lost");
    }
  }
  void attackBegins(Side side, int from, int to) override {
    ++reports[4];
    check(!attack_ && turn_ == side, "an attack inside another");
    check(game_->world.owner(from) == code(side) && game_->world.owner(to) != code(side) &&
              isNeighbour(static_cast<float>(from), static_cast<float>(to)),
          "an attack that is no border");
    attack_ = {side, from, to};
  }
  void exchange(float attackers, float defenders) override {
    ++reports[5];
    check(attack_.has_value(), "an exchange outside an attack");
    check(attackers == game_->battle.attackerArmies && defenders == game_->battle.defenderArmies,
          "an exchange's counts are not the battle's");
  }
  void attackEnds(Side side, int from, int to, AttackEnd end) override {
    ++reports[6];
    check(attack_ && attack_->side == side && attack_->from == from && attack_->to == to,
          "an attack ended that did not begin");
    attack_.reset();
    if (end == AttackEnd::conquered) expectedTaken_ = {to, side};
    if (end == AttackEnd::lost) expectedTaken_ = {from, sideOf(game_->world.owner(to)).value()};
  }
  void countryTaken(int country, Side from, Side by) override {
    ++reports[7];
    check(expectedTaken_ && expectedTaken_->first == country && expectedTaken_->second == by,
          "a country taken without its attack ending so");
    check(game_->world.owner(country) == code(by) && from != by, "the owner does not match");
    expectedTaken_.reset();
  }
  void troopsMoved(Side side, int from, int to, float) override {
    ++reports[8];
    check(game_->world.owner(from) == code(side) && game_->world.owner(to) == code(side),
          "troops moved between countries not both the side's");
  }
  void gameOver(Side winner, int cycles) override {
    ++reports[9];
    check(game_->tally.of(winner) == 43 && cycles == game_->cyclesBegun, "a wrong game over");
  }
  void asks(Question question) override {
    ++reports[10];
    const Picture& picture = game_->screen.picture();
    if (question == Question::seed) {
      check(picture.mode() == DisplayMode::text, "the seed asked off the text screen");
      return;
    }
    const std::string rows = question == Question::speed
                                 ? rowText(picture, 4)
                                 : rowText(picture, 23) + "|" + rowText(picture, 24);
    // The log shows the question before it is answered: it is in an entry still open.
    std::string entries;
    for (const OpenEntry& open : open_) entries += open.text + "|";
    const std::string& shownIn = question == Question::speed ? rows : entries;
    for (const Prompt& prompt : prompts) {
      if (prompt.question != question) continue;
      const bool shown =
          shownIn.find(prompt.text) != std::string::npos ||
          (!prompt.otherwise.empty() && shownIn.find(prompt.otherwise) != std::string::npos) ||
          (question == Question::placement &&
           shownIn.find("YOU DON'T HAVE THAT MANY ARMIES") != std::string::npos);
      check(shown, "asked " + std::string(prompt.text) + " with the open entries '" + entries +
                       "' and the rows '" + rows + "'");
    }
  }

  // A refusal is on the message rows when it is reported, in an entry still open.
  void refuses(std::string_view text) override {
    ++reports[13];
    bool open = false;
    for (const OpenEntry& entry : open_) open = open || entry.text.find(text) != std::string::npos;
    check(!text.empty() && shownOnAMessageRow(text) && open,
          "refused with '" + std::string(text) + "' not on the message rows");
  }

 private:
  struct OpenAttack {
    Side side;
    int from;
    int to;
  };
  struct OpenEntry {
    EntryId entry;
    std::string text;
  };
  OpenEntry* find(EntryId entry) {
    for (OpenEntry& open : open_) {
      if (open.entry == entry) return &open;
    }
    return nullptr;
  }
  // Every visible character of the text stands on row 23 or 24, in order and at the same
  // distances: the entry's cells are what its row shows, where it wrote them.
  bool shownOnAMessageRow(std::string_view text) const {
    if (text.empty()) return true;
    for (int row = 23; row <= 24; ++row) {
      const Picture& picture = game_->screen.picture();
      for (int first = 1; first + static_cast<int>(text.size()) - 1 <= textColumns; ++first) {
        bool matches = true;
        for (std::size_t k = 0; k < text.size() && matches; ++k) {
          matches = text[k] == ' ' || picture.cell(row, first + static_cast<int>(k)) == text[k];
        }
        if (matches) return true;
      }
    }
    return false;
  }
  void check(bool holds, const std::string& what) {
    if (!holds && fault.empty()) fault = what;
  }
  const Game* game_ = nullptr;
  int cycle_ = 0;
  std::optional<Side> turn_;
  std::optional<OpenAttack> attack_;
  std::optional<std::pair<int, Side>> expectedTaken_;
  float pool_ = 0;
  EntryId begun_ = 0;
  std::vector<OpenEntry> open_;
};

// Random games with refused, odd and sensible entries: every report holds, every kind of report
// is made, and a game heard gives the same state as the same game unheard.
TEST(Observer, EveryReportMatchesTheGameAndNoneChangesIt) {
  int total[14] = {};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ReportChecker checker;
    robustness::RandomPlayOptions options;
    options.maxCycles = 120;
    options.observer = &checker;
    robustness::RandomPlayOptions plain = options;
    plain.observer = nullptr;
    options.onGame = [&](const Game& game) { checker.watch(game); };
    const robustness::RandomGame heard = robustness::playRandomGame(seed, options);
    const robustness::RandomGame silent = robustness::playRandomGame(seed, plain);
    ASSERT_EQ(checker.fault, "") << "seed " << seed;
    ASSERT_EQ(heard.stateHash, silent.stateHash) << "seed " << seed;
    for (int k = 0; k < 14; ++k) total[k] += checker.reports[k];
  }
  // The games reach every kind of report.
  for (int k = 0; k < 14; ++k) EXPECT_GT(total[k], 0) << "report " << k;
}

}  // namespace
}  // namespace conquest::test
