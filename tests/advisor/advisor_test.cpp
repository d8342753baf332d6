#include "advisor/advisor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advisor/policy_game.hpp"
#include "play/play.hpp"
#include "robustness/random_player.hpp"
#include "session/key_script.hpp"

namespace conquest::advisor {
namespace {

Position positionFor(std::span<const Key> keys) {
  std::string why;
  std::optional<Position> position = positionOf(keys, why);
  EXPECT_TRUE(position) << why;
  return position.value_or(Position{});
}

std::vector<Key> withKeys(std::vector<Key> keys, std::span<const Key> more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

std::vector<std::uint64_t> winsOf(const std::vector<Estimate>& estimates) {
  std::vector<std::uint64_t> wins;
  for (const Estimate& estimate : estimates) wins.push_back(estimate.chance.wins);
  return wins;
}

// Counts the refusals of the answers typed after the first `from` keys (a refusal of the line
// those keys end comes once exactly `from` are taken).
class RefusalCounter final : public Observer, public Terminal {
 public:
  RefusalCounter(std::span<const Key> keys, std::size_t from) : keys_(keys), from_(from) {}
  void present(const Picture&) override {}
  void pause(int) override {}
  Key waitKey() override {
    if (taken_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    return keys_[taken_++];
  }
  void refuses(std::string_view) override { refusals += taken_ > from_ ? 1 : 0; }
  int refusals = 0;

 private:
  std::span<const Key> keys_;
  std::size_t from_;
  std::size_t taken_ = 0;
};

int refusalsAfter(std::span<const Key> keys, std::size_t from) {
  RefusalCounter counter(keys, from);
  Game game(counter, &counter);
  runGame(game);
  return counter.refusals;
}

TEST(AdvisorTest, AdviceIsTheSameWhateverTheGamesGeneratorState) {
  // The first placement of a game: nothing of the turn has drawn a die yet, so two positions
  // that differ in the generator alone are the same game with different dice to come.
  const Position position = positionFor(openingKeys(7));
  Position otherDice = position;
  otherDice.turnStart.random.state ^= 0x5a5a5a5au;
  otherDice.atQuestion.random = otherDice.turnStart.random;

  Advisor advisor(position, 99, 2);
  Advisor other(otherDice, 99, 1);
  advisor.refine(96);
  other.refine(96);
  EXPECT_EQ(winsOf(advisor.estimates()), winsOf(other.estimates()));

  // The game's own dice do decide the game: played on with each generator as it stands, the
  // policy's answer ends differently in some of these games.
  int differing = 0;
  Playground playground;
  for (std::int64_t seed = 1; seed <= 40; ++seed) {
    Position start = positionFor(openingKeys(seed));
    const Answer policy = candidatesAt(start).front();
    const std::uint32_t own = start.atQuestion.random.state;
    differing += playground.play(start, policy, own).won !=
                 playground.play(start, policy, own ^ 0x5a5a5a5au).won;
  }
  EXPECT_GT(differing, 0);
}

TEST(AdvisorTest, APlayoutWithTheGamesOwnGeneratorPlaysTheGameOnExactly) {
  // Questions of every kind the policy meets, each played on from its position with the game's
  // own generator, end as the policy's whole game ended, in the same cycle.
  Playground playground;
  int checked = 0;
  for (std::int64_t seed = 1; seed <= 12; ++seed) {
    const PolicyGame game = playPolicyGame(seed, 1000);
    for (std::size_t q = 0; q < game.questions.size(); q += 7) {
      const AskedQuestion& asked = game.questions[q];
      const std::span<const Key> prefix(game.keys.data(), asked.keysBefore);
      const Position position = positionFor(prefix);
      ASSERT_EQ(position.question, asked.question);
      const PlayoutResult result = playground.play(position, candidatesAt(position).front(),
                                                   position.atQuestion.random.state);
      EXPECT_EQ(result.won, game.won) << "seed " << seed << " question " << q;
      EXPECT_EQ(result.cycles, game.cycles) << "seed " << seed << " question " << q;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
}

TEST(AdvisorTest, PositionsAreQuestionsOfTheHumansTurnOnly) {
  const PolicyGame won = [] {
    for (std::int64_t seed = 1;; ++seed) {
      PolicyGame game = playPolicyGame(seed, 1000);
      if (game.won) return game;
    }
  }();
  for (const std::string& script : {std::string(), std::string("7\n"), std::string("7\nF")}) {
    std::string why;
    EXPECT_FALSE(positionOf(parseKeyScript(script), why)) << script;
    EXPECT_NE(why.find("start of the game"), std::string::npos) << why;
  }
  std::string why;
  EXPECT_FALSE(positionOf(won.keys, why));
  EXPECT_NE(why.find("over"), std::string::npos) << why;

  // A line typed but not ended leaves the question as it was asked.
  const Position asked = positionFor(openingKeys(3));
  const Position typing = positionFor(withKeys(openingKeys(3), parseKeyScript("12,")));
  EXPECT_EQ(typing.question, Question::placement);
  EXPECT_EQ(typing.turnKeys, asked.turnKeys);
}

TEST(AdvisorTest, EveryCandidateIsAnAcceptedAnswerThePolicysFirst) {
  // One position of each kind the policy's games meet, and the troop move's questions reached
  // from a menu through its candidates.
  std::vector<std::vector<Key>> scripts;
  std::vector<bool> seen(16, false);
  std::vector<Key> menu;
  for (std::int64_t seed = 1; seed <= 30; ++seed) {
    const PolicyGame game = playPolicyGame(seed, 1000);
    for (const AskedQuestion& asked : game.questions) {
      const auto kind = static_cast<std::size_t>(asked.question);
      if (seen[kind]) continue;
      seen[kind] = true;
      scripts.emplace_back(game.keys.begin(),
                           game.keys.begin() + static_cast<std::ptrdiff_t>(asked.keysBefore));
      if (asked.question == Question::actionMenu) menu = scripts.back();
    }
  }
  ASSERT_FALSE(menu.empty());
  std::vector<Key> move = withKeys(menu, parseKeyScript("M"));
  for (int step = 0; step < 3; ++step) {
    scripts.push_back(move);
    move = withKeys(move, candidatesAt(positionFor(move)).front().keys);
  }

  std::vector<Question> kinds;
  for (const std::vector<Key>& script : scripts) {
    const Position position = positionFor(script);
    kinds.push_back(position.question);
    const std::vector<Answer> candidates = candidatesAt(position);
    ASSERT_FALSE(candidates.empty());
    EXPECT_TRUE(candidates.front().byPolicy);
    for (const Answer& answer : candidates) {
      EXPECT_FALSE(answer.label.empty());
      EXPECT_EQ(parseKeyScript(answer.script), answer.keys);
      EXPECT_EQ(refusalsAfter(withKeys(script, answer.keys), script.size()), 0)
          << answer.label << " at question " << static_cast<int>(position.question);
    }
  }
  for (const Question question :
       {Question::placement, Question::actionMenu, Question::attackTarget, Question::attackSource,
        Question::goAgain, Question::moveInCount, Question::moveOrigin, Question::moveDestination,
        Question::moveCount}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), question), kinds.end())
        << static_cast<int>(question);
  }
}

// The questions of the human's turn a game asked, by the keys typed before each.
class QuestionLog final : public Observer {
 public:
  explicit QuestionLog(const std::size_t& keys) : keys_(keys) {}
  void asks(Question question) override {
    if (isTurnQuestion(question)) asked.push_back(keys_);
  }
  std::vector<std::size_t> asked;

 private:
  const std::size_t& keys_;
};

TEST(AdvisorTest, PositionsOfWildGamesGetAcceptedCandidatesAndPlayoutsThatEnd) {
  // The random player's games hold fractional, negative and empty countries, refusals and edits:
  // at every tenth question, each candidate is accepted and its playouts end.
  Playground playground;
  int positions = 0;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    std::size_t keys = 0;
    QuestionLog log(keys);
    robustness::RandomPlayOptions options;
    options.maxCycles = 60;
    options.observer = &log;
    options.onKey = [&keys](Key) { ++keys; };
    const robustness::RandomGame game = robustness::playRandomGame(seed, options);
    for (std::size_t q = 0; q < log.asked.size(); q += 10) {
      const std::span<const Key> prefix(game.keys.data(), log.asked[q]);
      const Position position = positionFor(prefix);
      const std::vector<Answer> candidates = candidatesAt(position);
      ASSERT_FALSE(candidates.empty());
      const std::vector<Key> script(prefix.begin(), prefix.end());
      for (const Answer& answer : candidates) {
        // With no acceptable answer the game refuses it, and the candidate says so.
        EXPECT_EQ(refusalsAfter(withKeys(script, answer.keys), script.size()) > 0, answer.refused)
            << "seed " << seed << " question " << q << ": " << answer.label;
        for (std::uint64_t i = 0; i < 2; ++i) {
          const PlayoutResult result = playground.play(position, answer, seedFor(seed, i));
          EXPECT_LE(result.cycles, position.atQuestion.cyclesBegun + playoutCycleLimit);
        }
      }
      ++positions;
    }
  }
  EXPECT_GT(positions, 50);
}

TEST(AdvisorTest, FiguresTightenAsTheAdviceRefines) {
  Advisor advisor(positionFor(openingKeys(11)), 5, 2);
  advisor.refine(40);
  const std::vector<Estimate> first = advisor.estimates();
  advisor.refine(160);
  const std::vector<Estimate> later = advisor.estimates();
  ASSERT_EQ(first.size(), later.size());
  for (std::size_t c = 0; c < later.size(); ++c) {
    EXPECT_EQ(first[c].chance.playouts, 40u);
    EXPECT_EQ(later[c].chance.playouts, 200u);
    EXPECT_LT(later[c].chance.high - later[c].chance.low,
              first[c].chance.high - first[c].chance.low);
    EXPECT_LE(later[c].chance.low, later[c].chance.chance);
    EXPECT_GE(later[c].chance.high, later[c].chance.chance);
  }
  // Refined in rounds, the figures are those of one round of the same size.
  Advisor once(positionFor(openingKeys(11)), 5, 3);
  once.refine(200);
  EXPECT_EQ(winsOf(once.estimates()), winsOf(later));
}

TEST(AdvisorTest, WilsonIntervals) {
  struct Case {
    std::uint64_t wins, playouts;
    double low, high;
  };
  for (const Case& c : {Case{0, 0, 0, 1}, Case{50, 100, 0.4038, 0.5962}, Case{0, 10, 0, 0.2775},
                        Case{10, 10, 0.7225, 1}, Case{1200, 2400, 0.4800, 0.5200}}) {
    const Chance chance = chanceOf(c.wins, c.playouts);
    EXPECT_NEAR(chance.low, c.low, 1e-4) << c.wins << "/" << c.playouts;
    EXPECT_NEAR(chance.high, c.high, 1e-4) << c.wins << "/" << c.playouts;
  }
}

}  // namespace
}  // namespace conquest::advisor
