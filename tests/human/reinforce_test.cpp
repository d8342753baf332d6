#include <cmath>
#include <string>

#include "human/human_turn.hpp"
#include "human_fixture.hpp"

namespace conquest::test {
namespace {

const std::string notYourCountry = "THAT IS NOT YOUR COUNTRY" + std::string(31, ' ');
const std::string tooMany = "YOU DON'T HAVE THAT MANY ARMIES TO DISPERSE" + std::string(13, ' ');
const std::string poolOf4 = "YOU HAVE  4  TROOPS TO ADD";
const std::string prompt = "ENTER COUNTRY,NUMBER OF ARMIES TO ADD ?";

// Row 23 with the pool line at column 1 and the prompt at column 30.
std::string poolAndPrompt(const std::string& poolLine) {
  return poolLine + std::string(29 - poolLine.size(), ' ') + prompt;
}

// Row 24 as it stands after the refusals: 56 cells, the ones never printed holding code 0.
std::string asPrinted(const std::string& text) {
  return text + std::string(56 - text.size(), '\0');
}

// The human owns 5, 6, 8 and 43, and a tally of 12 gives a pool of 4 (no whole continent).
class Reinforce : public HumanTurnTest {
 protected:
  Reinforce() {
    own(Side::human, {5, 6, 8, 43});
    own(Side::sovietBlock, {20, 21});
    game.tally.humanCountries = 12;
  }
  bool reinforce(std::string_view script) { return run(script, humanReinforce); }
};

TEST_F(Reinforce, ShowsThePoolAndAsksWithThePromptAtColumn30) {
  markScreen();
  EXPECT_FALSE(reinforce(""));
  EXPECT_EQ(row(23), poolAndPrompt(poolOf4));
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(game.screen.row(), 23);
  EXPECT_EQ(game.screen.column(), 70);
  EXPECT_EQ(game.reinforcementPool, 4);
  EXPECT_FALSE(redrawn());
}

TEST_F(Reinforce, TheWholePoolOnOneOwnCountryEndsTheDialogueWithARedraw) {
  markScreen();
  EXPECT_TRUE(reinforce("6,4\n"));
  EXPECT_EQ(armies(6), 7);
  EXPECT_EQ(game.reinforcementPool, 0);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(game.tally.humanCountries, 12) << "placing touches no tally";
}

TEST_F(Reinforce, FractionsThatSpendThePoolExactlyEndTheDialogue) {
  EXPECT_TRUE(reinforce("6,2.5\n8,1.5\n"));
  EXPECT_EQ(armies(6), 5.5f);
  EXPECT_EQ(armies(8), 4.5f);
  EXPECT_TRUE(redrawn());
}

struct Refusal {
  const char* name;
  const char* script;
  std::string row24;  // as printed, padding included
};

class ReinforceRefusal : public Reinforce, public testing::WithParamInterface<Refusal> {};

// A refusal leaves row 23 as it was, prints its padded message on row 24 and asks again; the
// board is not redrawn and nothing changes.
TEST_P(ReinforceRefusal, PrintsThePaddedMessageOnRow24AndAsksAgain) {
  const Refusal& c = GetParam();
  const WorldTable before = game.world;
  markScreen();
  EXPECT_FALSE(reinforce(c.script));
  EXPECT_EQ(cells(24, 56), asPrinted(c.row24));
  EXPECT_EQ(row(23).substr(0, 68), poolAndPrompt(poolOf4));
  EXPECT_EQ(game.screen.column(), 70) << "asked again at the prompt";
  EXPECT_EQ(game.world.cell, before.cell);
  EXPECT_EQ(game.reinforcementPool, 4);
  EXPECT_FALSE(redrawn());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReinforceRefusal,
    testing::Values(Refusal{"CommonMarketCountry", "1,1\n", notYourCountry},
                    Refusal{"SovietCountry", "20,1\n", notYourCountry},
                    Refusal{"CountryZero", "0,1\n", notYourCountry},
                    Refusal{"EmptyLine", "\n", notYourCountry},
                    Refusal{"MoreThanThePool", "6,5\n", tooMany},
                    // The ownership test comes first.
                    Refusal{"OtherSideAndMoreThanThePool", "20,9\n", notYourCountry},
                    // Numbers that address no country are no one's.
                    Refusal{"Country44", "44,1\n", notYourCountry},
                    Refusal{"CountryMinus1", "-1,1\n", notYourCountry},
                    Refusal{"Country43Point5RoundsTo44", "43.5,1\n", notYourCountry},
                    Refusal{"Country1E30", "1E30,1\n", notYourCountry},
                    // The shorter text leaves the last blank of the longer one standing.
                    Refusal{"SecondRefusalOverwritesTheFirst", "6,5\n1,1\n", notYourCountry + " "},
                    Refusal{"SecondRefusalOverwritesTheFirstTheOtherWay", "1,1\n6,5\n", tooMany}),
    [](const auto& info) { return std::string(info.param.name); });

struct Placement {
  const char* name;
  const char* script;
  int country;
  float armiesAfter;
  float poolAfter;
  const char* row23;
};

class ReinforcePlacement : public Reinforce, public testing::WithParamInterface<Placement> {};

// An accepted placement that leaves armies in the pool clears both rows and shows the pool again;
// the count is used as typed and the country number rounded, ties to even.
TEST_P(ReinforcePlacement, ChangesOneCountryAndShowsThePoolAgain) {
  const Placement& c = GetParam();
  markScreen();
  EXPECT_FALSE(reinforce(c.script));
  EXPECT_EQ(armies(c.country), c.armiesAfter);
  EXPECT_EQ(game.reinforcementPool, c.poolAfter);
  EXPECT_EQ(row(23), poolAndPrompt(c.row23));
  EXPECT_EQ(row(24), "");
  EXPECT_FALSE(redrawn()) << "the board waits until the pool is spent";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReinforcePlacement,
    testing::Values(
        Placement{"CountZeroChangesNothing", "6,0\n", 6, 3, 4, "YOU HAVE  4  TROOPS TO ADD"},
        Placement{"NoCountPlacesZero", "6\n", 6, 3, 4, "YOU HAVE  4  TROOPS TO ADD"},
        Placement{"NegativeCountRaisesThePool", "6,-3\n", 6, 0, 7, "YOU HAVE  7  TROOPS TO ADD"},
        Placement{"NegativeBelowZeroArmies", "6,-4\n", 6, -1, 8, "YOU HAVE  8  TROOPS TO ADD"},
        Placement{"FractionalCount", "6,2.5\n", 6, 5.5f, 1.5f, "YOU HAVE  1.5  TROOPS TO ADD"},
        Placement{"SevenPointFiveIsCountry8", "7.5,1\n", 8, 4, 3, "YOU HAVE  3  TROOPS TO ADD"},
        Placement{"SixPointFiveIsCountry6", "6.5,1\n", 6, 4, 3, "YOU HAVE  3  TROOPS TO ADD"},
        Placement{"RefusalThenAcceptedClearsRow24", "20,1\n6,1\n", 6, 4, 3,
                  "YOU HAVE  3  TROOPS TO ADD"}),
    [](const auto& info) { return std::string(info.param.name); });

// No placement may make a country's armies or the pool infinite: it is refused as too many.
TEST_F(Reinforce, APlacementThatWouldOverflowIsRefusedAsTooMany) {
  armies(8) = 3e38f;
  EXPECT_FALSE(reinforce("6,-3E38\n8,3E38\n"));  // 8 would reach 6E38
  EXPECT_EQ(armies(6), 3.0f - 3e38f);
  EXPECT_EQ(game.reinforcementPool, 4.0f + 3e38f);
  EXPECT_EQ(armies(8), 3e38f);
  EXPECT_EQ(cells(24, 56), asPrinted(tooMany));
}

TEST_F(Reinforce, APlacementThatWouldMakeThePoolInfiniteIsRefusedAsTooMany) {
  EXPECT_FALSE(reinforce("6,-3E38\n6,-3E38\n"));
  EXPECT_EQ(armies(6), 3.0f - 3e38f);
  EXPECT_EQ(game.reinforcementPool, 4.0f + 3e38f);
  EXPECT_TRUE(std::isfinite(game.reinforcementPool));
  EXPECT_EQ(cells(24, 56), asPrinted(tooMany));
}

}  // namespace
}  // namespace conquest::test
