#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/composed_game.hpp"
#include "midend/advice_json.hpp"
#include "midend/advice_view.hpp"
#include "midend/advice_work.hpp"
#include "midend/mid_end.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"

// The advice as the mid-end describes it for both front ends, the rounds the front ends work it
// in, and the figures as the page's worker hands them over.
namespace conquest {
namespace {

// The game after a key script, waiting for its next key, followed as the front ends follow it.
struct Followed {
  explicit Followed(const char* script)
      : composed(platform, parseKeyScript(script), Listeners::panel),
        midEnd(*composed.follower(), composed.log()) {
    composed.run(defaultMaxCycles);
  }
  const AdviceView& advice() { return midEnd.describe().advice; }
  HeadlessTerminal platform{{}};
  ComposedGame composed;
  MidEnd midEnd;
};

std::vector<advisor::Estimate> estimatesAt(const char* script, int rounds) {
  std::optional<advisor::Position> position = AdviceWork::positionAt(parseKeyScript(script));
  EXPECT_TRUE(position);
  AdviceWork work(std::move(*position), 2);
  for (int round = 0; round < rounds; ++round) work.step();
  return work.estimates();
}

TEST(Advice, IsWantedAtTheQuestionsOfTheHumansTurnOnceAskedForAndWordsEachCandidate) {
  Followed game("0\nF ");
  // Hidden: the button, and the seed's difficulty asked for once the board is dealt.
  EXPECT_FALSE(game.advice().on);
  EXPECT_FALSE(game.advice().wanted);
  EXPECT_EQ(game.advice().button, "show advice");
  EXPECT_EQ(game.advice().keyName, "Ctrl+A");
  EXPECT_TRUE(game.advice().rateSeed);
  game.midEnd.adviceKey();
  EXPECT_TRUE(game.advice().wanted);
  EXPECT_EQ(game.advice().button, "hide advice");
  EXPECT_EQ(game.advice().heading, "Advice: weighing the answers...");
  EXPECT_TRUE(game.advice().lines.empty());

  std::vector<advisor::Estimate> estimates = estimatesAt("0\nF ", 1);
  ASSERT_GE(estimates.size(), 2u);
  estimates[1].chance = advisor::chanceOf(90, 100);  // the best, marked
  game.midEnd.adviceKnown(estimates, false);
  const AdviceView& shown = game.advice();
  ASSERT_EQ(shown.lines.size(), estimates.size());
  EXPECT_EQ(shown.lines[0].answer, "  " + estimates[0].answer.label + " (policy)");
  EXPECT_TRUE(shown.lines[0].byPolicy);
  EXPECT_EQ(shown.lines[1].answer, "* " + estimates[1].answer.label);
  EXPECT_EQ(shown.lines[1].figures, "90% (83-94%), 100 playouts");
  EXPECT_EQ(shown.lines[1].share, "90% (83-94%)");
  EXPECT_EQ(shown.lines[1].playouts, 100u);
  // Read aloud: the best named, the policy's answer in words, the figures as a sentence.
  EXPECT_EQ(shown.lines[1].heard, "the best, " + estimates[1].answer.label +
                                      ": 90 percent, between 83 and 94 percent, from 100 playouts");
  EXPECT_EQ(
      shown.lines[0].heard.rfind(estimates[0].answer.label + ", the default policy's answer: ", 0),
      0u)
      << shown.lines[0].heard;
  EXPECT_EQ(shown.heading, "Your chance of winning the game after (refining):");
  game.midEnd.adviceKnown(estimates, true);
  EXPECT_EQ(game.advice().heading, "Your chance of winning the game after:");

  // The rating, once known, is said and no longer asked for.
  game.midEnd.seedRated(advisor::chanceOf(18, 100));
  EXPECT_FALSE(game.advice().rateSeed);
  EXPECT_EQ(game.advice().seedLine, "Seed: won 18% (12-27%) of 100 games");
  EXPECT_EQ(game.advice().seedShort, "seed: 18% (12-27%)");
  EXPECT_EQ(game.advice().seedHeard, "won 18 percent, between 12 and 27 percent, of 100 games");
  game.midEnd.adviceKey();
  EXPECT_FALSE(game.advice().wanted);
  EXPECT_TRUE(game.advice().lines.empty());
}

TEST(Advice, IsNotWantedBeforeTheTurnOrAtTheStartUp) {
  for (const char* script : {"", "0\n", "0\nF"}) {
    Followed game(script);
    game.midEnd.adviceKey();
    EXPECT_FALSE(game.advice().wanted) << script;
    EXPECT_EQ(game.advice().heading, "Advice: at the questions of your turn") << script;
  }
  EXPECT_FALSE(Followed("0\n").advice().rateSeed);  // the seed typed, the board not dealt yet
}

TEST(Advice, TheKeyIsAWithItsOwnModifierAlone) {
  struct Case {
    char letter;
    bool control, alt;
    AdviceModifier modifier;
    bool advice;
  };
  for (const Case& c : std::vector<Case>{{'a', true, false, AdviceModifier::control, true},
                                         {'A', true, false, AdviceModifier::control, true},
                                         {'a', false, false, AdviceModifier::control, false},
                                         {'a', true, true, AdviceModifier::control, false},
                                         {'a', false, true, AdviceModifier::control, false},
                                         {'a', false, true, AdviceModifier::alt, true},
                                         {'a', true, false, AdviceModifier::alt, false},
                                         {'s', true, false, AdviceModifier::control, false}}) {
    EXPECT_EQ(isAdviceKey(c.letter, c.control, c.alt, c.modifier), c.advice)
        << c.letter << c.control << c.alt;
  }
  EXPECT_EQ(adviceKeyName(AdviceModifier::alt), "Alt+A");
}

TEST(Advice, TheShownFiguresAreTheSameWhateverTheGamesGeneratorState) {
  // Two positions that differ in the game's generator state alone: the advice shown is the same.
  std::optional<advisor::Position> position = AdviceWork::positionAt(parseKeyScript("0\nF "));
  ASSERT_TRUE(position);
  advisor::Position other = *position;
  other.turnStart.random.state ^= 0x5A5A5A5Au;
  other.atQuestion.random.state ^= 0x5A5A5A5Au;
  AdviceWork first(*position, 2), second(other, 2);
  for (int round = 0; round < 2; ++round) {
    first.step();
    second.step();
  }
  Followed game("0\nF "), again("0\nF ");
  for (Followed* shown : {&game, &again}) shown->midEnd.adviceKey();
  game.midEnd.adviceKnown(first.estimates(), first.finished());
  again.midEnd.adviceKnown(second.estimates(), second.finished());
  EXPECT_EQ(game.advice(), again.advice());
  EXPECT_FALSE(game.advice().lines.empty());
}

TEST(Advice, AQuestionIsTheSameWhileItsAnswerIsTypedAndAnotherOnceAnswered) {
  const auto at = [](const char* script) {
    return *AdviceWork::positionAt(parseKeyScript(script));
  };
  EXPECT_TRUE(AdviceWork::sameQuestion(at("0\nF "), at("0\nF 30,")));
  EXPECT_FALSE(AdviceWork::sameQuestion(at("0\nF "), at("0\nF 30,4\n")));
  EXPECT_FALSE(AdviceWork::positionAt(parseKeyScript("0\n")));
  // Worked round by round, the figures grow until they are final.
  AdviceWork work(at("0\nF 30,4\n"), 2);
  work.step();
  const std::uint64_t first = work.estimates().front().chance.playouts;
  work.step();
  EXPECT_GT(work.estimates().front().chance.playouts, first);
}

TEST(Advice, TheSeedsRatingIsTheCommandLinesForAnySeedTyped) {
  const advisor::Chance expected =
      advisor::rateSeed(0, advisor::standardPlayouts, advisor::standardSeed, 2);
  // Seed 0 typed plainly, and typed with a key taken back: the same opening, the same figures.
  for (const char* script : {"0\nS ", "1\b0\n"}) {
    std::optional<SeedRating> rating = SeedRating::of(parseKeyScript(script), 2);
    ASSERT_TRUE(rating) << script;
    int rounds = 0;
    while (!rating->step()) ++rounds;
    EXPECT_GT(rounds, 1);  // in rounds, so a front end can stop between them
    EXPECT_EQ(rating->chance().wins, expected.wins) << script;
    EXPECT_EQ(rating->chance().playouts, advisor::standardPlayouts);
  }
  EXPECT_FALSE(SeedRating::of(parseKeyScript("12"), 2));  // the seed's line not ended
  EXPECT_TRUE(openingOf(parseKeyScript("")).empty());
}

TEST(Advice, ASeedIsLinkedOnlyWhereItsLinkOpensTheSameGame) {
  struct Case {
    const char* keys;
    const char* link;
  };
  for (const Case& c : std::vector<Case>{{"0\nF ", "0"},
                                         {"1\b0\n", "0"},
                                         {"-7\n", "-7"},
                                         {"123456789\n", "123456789"},
                                         {"1234567890\n", ""},
                                         {"12.5\n", ""},
                                         {"abc\n", ""},
                                         {"-\n", ""},
                                         {"12", ""}}) {
    EXPECT_EQ(seedLinkOf(parseKeyScript(c.keys)), c.link) << c.keys;
  }
  std::optional<SeedRating> rating = SeedRating::of(parseKeyScript("7\n"), 1);
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->link(), "7");
  EXPECT_EQ(linkFromJson(chanceJson(advisor::chanceOf(1, 2), "7")), "7");
  EXPECT_EQ(linkFromJson(chanceJson(advisor::chanceOf(1, 2))), "");
  Followed game("0\nF ");
  game.midEnd.seedRated(advisor::chanceOf(1, 2), "7");
  EXPECT_EQ(game.advice().seedLink, "?seed=7");
  EXPECT_EQ(game.advice().seedLinkWords, "Link to seed 7");
}

TEST(Advice, TheWorkersFiguresComeBackAsTheyWent) {
  const std::vector<advisor::Estimate> sent = estimatesAt("0\nF ", 1);
  const std::optional<std::vector<advisor::Estimate>> back = estimatesFromJson(estimatesJson(sent));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ((*back)[i].answer.label, sent[i].answer.label);
    EXPECT_EQ((*back)[i].answer.byPolicy, sent[i].answer.byPolicy);
    EXPECT_EQ((*back)[i].chance.wins, sent[i].chance.wins);
    EXPECT_EQ((*back)[i].chance.high, sent[i].chance.high);
  }
  const advisor::Chance rated = advisor::chanceOf(3, 40);
  EXPECT_EQ(chanceFromJson(chanceJson(rated))->low, rated.low);
  // Anything else is dropped: not JSON, wins above the playouts, a count not a count.
  for (const char* bad :
       {"", "{", "[{\"label\":\"A\",\"byPolicy\":true,\"wins\":5,\"playouts\":4}]",
        "[{\"label\":\"A\",\"byPolicy\":true,\"wins\":-1,\"playouts\":4}]", "[1]",
        "[{\"label\":2,\"byPolicy\":true,\"wins\":1,\"playouts\":4}]"}) {
    EXPECT_FALSE(estimatesFromJson(bad)) << bad;
  }
  EXPECT_FALSE(chanceFromJson("{\"wins\":2}"));
}

TEST(Advice, TheSeedOfTheDayIsTheDatesAndATypableSeed) {
  // The same for everyone on a date: a fixed function of the date alone.
  EXPECT_EQ(seedOfTheDay(2027, 1, 3), seedOfTheDay(2027, 1, 3));
  std::vector<int> seeds;
  for (int day = 1; day <= 31; ++day) {
    const int seed = seedOfTheDay(2027, 1, day);
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, 100000);
    seeds.push_back(seed);
  }
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end());  // a new seed each day
}

}  // namespace
}  // namespace conquest
