/*
 * Plays attacks from the action menu key by key: target, source, the exchanges of the battle, then
 * the move-in after a win or the handover after a loss. The function battle() sets the army counts
 * and a generator state that makes the dice give the planned results, so it must run before the
 * script. Tests then compare the owners, armies, tallies and screen rows, and count the dice by
 * advancing the saved seed. A run returns true when the turn has ended and false when it still
 * waits for a key.
 */
#include <cmath>
#include <string>

#include "human/human_turn.hpp"
#include "human_fixture.hpp"

namespace conquest::test {
namespace {

const std::string menu = "ATTACK, PASS, MOVE OR REFRESH";
const std::string attackWho = " ATTACK WHO?";
const std::string moveIn5 = "YOU HAVE  5  TROOPS LEFT HOW MANY TO MOVE?";

// The human attacks from country 2 (neighbours 1, 3 and 5); country 1 is the Soviet Block's,
// country 3 the Common Market's.
class Attack : public HumanTurnTest {
 protected:
  Attack() {
    own(Side::human, {2, 5, 6});
    own(Side::sovietBlock, {1, 20});
  }
  bool menuRun(std::string_view script) { return run(script, humanActionMenu); }
  // Sets the two counts and the generator so that the battle runs through the given counts.
  void battle(float source, float target, const std::vector<std::pair<float, float>>& counts,
              int targetCountry = 1) {
    armies(2) = source;
    armies(targetCountry) = target;
    // The list holds the source and target counts after each exchange, so {{3, 2}, {1, 2}} means
    // two exchanges. The world table must hold the same starting counts as are passed here, or the
    // dice would be shared out differently.
    seed = stateForBattle(source, target, counts);
    game.random = seed;
  }
  // The generator as it was before the first die. Tests advance a copy by the expected number of
  // dice, one for each army on both sides, and compare the states.
  RandomGenerator seed;
};

struct Refused {
  const char* name;
  const char* script;
};

class AttackRefusal : public Attack, public testing::WithParamInterface<Refused> {};

// Every refused entry asks for the target again, with both rows cleared; no battle is fought.
TEST_P(AttackRefusal, AsksForTheTargetAgain) {
  const WorldTable before = game.world;
  const SideTally tally = game.tally;
  // An arbitrary state that is easy to recognise; a single die thrown would change it.
  game.random.state = 77;
  EXPECT_FALSE(menuRun(GetParam().script));
  EXPECT_EQ(row(23), attackWho);
  EXPECT_EQ(row(24), "");
  // Columns count from 1: the question takes 12, a space follows, and the entry starts in column
  // 14.
  EXPECT_EQ(game.screen.column(), 14);
  EXPECT_EQ(game.world.cell, before.cell);
  EXPECT_EQ(game.tally.humanCountries, tally.humanCountries);
  EXPECT_EQ(game.random.state, 77u);
}

// A target of 5.4 counts as the human's own country 5 and is refused. A target of 1.4 is no match
// for neighbour 1, though it would round to it. The last case chains an own target, a source of
// the wrong side and a source that is not adjacent, so the question must survive several refusals.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackRefusal,
    testing::Values(Refused{"OwnTarget", "A2\n"}, Refused{"OwnTargetRounded", "A5.4\n"},
                    Refused{"SourceOfTheMarket", "A1\n3\n"},
                    Refused{"SourceOfTheTargetsSide", "A1\n20\n"}, Refused{"SourceZero", "A1\n0\n"},
                    Refused{"SourceEmpty", "A1\n\n"}, Refused{"Source44", "A1\n44\n"},
                    Refused{"SourceMinus1", "A1\n-1\n"}, Refused{"Source1E30", "A1\n1E30\n"},
                    Refused{"NotAdjacent", "A1\n5\n"},
                    // The target is compared as typed.
                    Refused{"TargetWithAFraction", "A1.4\n2\n"}, Refused{"TargetZero", "A0\n2\n"},
                    Refused{"Target44", "A44\n2\n"}, Refused{"TargetMinus1", "A-1\n2\n"},
                    Refused{"Target1E30", "A1E30\n2\n"},
                    Refused{"SeveralInARow", "A2\n1\n3\n1\n5\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Attack, AnAcceptableTargetLeadsToTheSourceQuestionOverRow23) {
  EXPECT_FALSE(menuRun("A1\n"));
  EXPECT_EQ(row(23), "FROM WHICH OF YOUR COUNTRIES?");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(game.screen.column(), 31);
}

TEST_F(Attack, ConquestAsksHowManyToMoveWithTheSovietTallyAlreadyLowered) {
  battle(5, 1, {{5, 0}});
  // The script stops before the move-in is answered, which shows the state in between: the owner
  // has changed and the loser's tally has dropped, but the conquered country holds 0 armies and
  // the three tallies add up to 42.
  EXPECT_FALSE(menuRun("A1\n2\n"));
  EXPECT_EQ(row(23), moveIn5);
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(owner(1), code(Side::human));
  EXPECT_EQ(armies(1), 0);
  EXPECT_EQ(armies(2), 5);
  EXPECT_EQ(game.tally.sovietCountries, 1);
  EXPECT_EQ(game.tally.humanCountries, 3) << "grows only after the move-in";
  // Five dice for the source and one for the target.
  EXPECT_EQ(game.random.state, advanced(seed, 6).state);
}

TEST_F(Attack, TheSourceIsRoundedLikeEveryCountryNumber) {
  battle(5, 1, {{5, 0}});
  EXPECT_FALSE(menuRun("A1\n2.4\n"));
  EXPECT_EQ(owner(1), code(Side::human));
}

TEST_F(Attack, ConquestOfACommonMarketCountryLowersItsTally) {
  battle(5, 1, {{5, 0}}, 3);
  const float market = game.tally.marketCountries;
  // The final 4 answers the move-in, so the human tally has grown here as well, from 3 to 4.
  EXPECT_FALSE(menuRun("A3\n2\n4\n"));
  EXPECT_EQ(owner(3), code(Side::human));
  EXPECT_EQ(game.tally.marketCountries, market - 1);
  EXPECT_EQ(game.tally.sovietCountries, 2);
  EXPECT_EQ(game.tally.humanCountries, 4);
}

struct MoveIn {
  const char* name;
  const char* script;  // after the conquest
  // When this is false the last count was refused, and the move-in question must still be showing.
  bool accepted;       // the move-in ended and the menu shows
  float sourceAfter;
  float targetAfter;
};

class AttackMoveIn : public Attack, public testing::WithParamInterface<MoveIn> {};

// Source 5 against target 1, won in the first exchange.
TEST_P(AttackMoveIn, AcceptsAnyCountThatLeavesOneArmyBehind) {
  const MoveIn& c = GetParam();
  battle(5, 1, {{5, 0}});
  markScreen();
  EXPECT_FALSE(menuRun(std::string("A1\n2\n") + c.script));
  EXPECT_EQ(armies(2), c.sourceAfter);
  EXPECT_EQ(armies(1), c.targetAfter);
  EXPECT_EQ(owner(1), code(Side::human));
  EXPECT_EQ(game.tally.sovietCountries, 1);
  if (c.accepted) {
    EXPECT_EQ(game.tally.humanCountries, 4);
    // Once the move-in is done, every one of the 43 countries is counted for exactly one side
    // again.
    EXPECT_EQ(game.tally.humanCountries + game.tally.sovietCountries + game.tally.marketCountries,
              43);
    EXPECT_TRUE(redrawn());
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), menu);
  } else {
    // A refused count changes nothing: the conquest stands, the armies stay at 5 and 0, and the
    // human tally goes on waiting.
    EXPECT_EQ(game.tally.humanCountries, 3);
    EXPECT_FALSE(redrawn());
    EXPECT_EQ(row(23), moveIn5);
    EXPECT_EQ(row(24), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, AttackMoveIn,
                         testing::Values(MoveIn{"Four", "4\n", true, 1, 4},
                                         MoveIn{"FiveRefused", "5\n", false, 5, 0},
                                         MoveIn{"Zero", "0\n", true, 5, 0},
                                         MoveIn{"Empty", "\n", true, 5, 0},
                                         MoveIn{"FiveThenFour", "5\n4\n", true, 1, 4},
                                         MoveIn{"Fraction", "3.5\n", true, 1.5f, 3.5f},
                                         MoveIn{"FractionRefused", "4.5\n", false, 5, 0},
                                         MoveIn{"Negative", "-1\n", true, 6, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// count + 1 is computed in single precision: with 2 armies, 1.0000001 + 1 rounds to 2.
TEST_F(Attack, TheMoveInTestIsSinglePrecision) {
  battle(2, 1, {{2, 0}});
  // In double precision the sum would stay just above 2 and the count would be refused.
  EXPECT_FALSE(menuRun("A1\n2\n1.0000001\n"));
  EXPECT_EQ(armies(2), 2.0f - 1.0000001f);
  EXPECT_EQ(armies(1), 1.0000001f);
  EXPECT_EQ(game.tally.humanCountries, 4);
}

TEST_F(Attack, AMoveInThatWouldOverflowTheSourceIsRefused) {
  battle(3e38f, 1, {{3e38f, 0}});
  // The count passes the usual test, as -3E38 + 1 is far below the source. Taking it away would
  // leave 6E38 armies, beyond the largest float of about 3.4E38, so a separate check must refuse
  // it.
  EXPECT_FALSE(menuRun("A1\n2\n-3E38\n"));
  EXPECT_EQ(armies(2), 3e38f);
  EXPECT_EQ(armies(1), 0);
  EXPECT_EQ(game.tally.humanCountries, 3);
  // Only the two ends of the question are compared, which leaves out how the huge number between
  // them is printed. The closing words are 17 characters long.
  const std::string question = row(23);
  EXPECT_EQ(question.substr(0, 9), "YOU HAVE ");
  EXPECT_EQ(question.substr(question.size() - 17), "HOW MANY TO MOVE?");
}

TEST_F(Attack, LostAttackHandsTheSourceToTheDefenderAndEndsTheTurn) {
  battle(1, 3, {{0, 3}});
  markScreen();
  EXPECT_TRUE(menuRun("A1\n2\n"));
  EXPECT_EQ(owner(2), code(Side::sovietBlock));
  // The lost source gets 2 armies, not the 3 that the defender has left; those stay in country 1.
  EXPECT_EQ(armies(2), 2);
  EXPECT_EQ(owner(1), code(Side::sovietBlock));
  EXPECT_EQ(armies(1), 3);
  EXPECT_EQ(game.tally.humanCountries, 2);
  EXPECT_EQ(game.tally.sovietCountries, 3);
  EXPECT_EQ(row(23), "YOU HAVE LOST THE WAR");
  EXPECT_EQ(row(24), "");
  EXPECT_FALSE(redrawn());
  // One die for the source and three for the target.
  EXPECT_EQ(game.random.state, advanced(seed, 4).state);
}

TEST_F(Attack, LostAttackOnTheCommonMarketRaisesItsTally) {
  battle(1, 3, {{0, 3}}, 3);
  const float market = game.tally.marketCountries;
  EXPECT_TRUE(menuRun("A3\n2\n"));
  EXPECT_EQ(owner(2), code(Side::commonMarket));
  EXPECT_EQ(game.tally.marketCountries, market + 1);
  EXPECT_EQ(game.tally.sovietCountries, 2);
}

// Source 5 against target 5: the exchanges end 3 against 2, 1 against 2, 0 against 2.
class LongBattle : public Attack {
 protected:
  // The three exchanges take 5 + 5, 3 + 2 and 1 + 2 dice, which gives the sums 10, 5 and 3 in the
  // tests below.
  LongBattle() { battle(5, 5, {{3, 2}, {1, 2}, {0, 2}}); }
};

TEST_F(LongBattle, AnUndecidedExchangeAsksGoAgainAndLeavesTheTable) {
  markScreen();
  // Small letters, Enter and other keys are no answer here; only the capitals Y and N are.
  EXPECT_FALSE(menuRun("A1\n2\nyn\rx"));
  EXPECT_EQ(row(23), " 3  AGAINST  2");
  EXPECT_EQ(row(24), "GO AGAIN");
  // The battle runs on copies of the counts. The table keeps 5 and 5 while the question is open,
  // although the screen already shows 3 against 2.
  EXPECT_EQ(armies(2), 5);
  EXPECT_EQ(armies(1), 5);
  EXPECT_EQ(game.random.state, advanced(seed, 10).state);
  EXPECT_FALSE(redrawn());
}

TEST_F(LongBattle, NoWritesBothCountsBackAndRedraws) {
  markScreen();
  EXPECT_FALSE(menuRun("A1\n2\nN"));
  EXPECT_EQ(armies(2), 3);
  EXPECT_EQ(armies(1), 2);
  EXPECT_EQ(owner(1), code(Side::sovietBlock));
  EXPECT_EQ(owner(2), code(Side::human));
  EXPECT_EQ(game.tally.humanCountries, 3);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(row(24), menu);
}

TEST_F(LongBattle, YesFightsOnWithTheCurrentCounts) {
  EXPECT_FALSE(menuRun("A1\n2\nY"));
  EXPECT_EQ(row(23), " 1  AGAINST  2");
  EXPECT_EQ(row(24), "GO AGAIN");
  EXPECT_EQ(game.random.state, advanced(seed, 10 + 5).state) << "3 and 2 dice, not 5 and 5";
  // Fighting on writes nothing back either, so the table still has the counts from before the
  // first exchange.
  EXPECT_EQ(armies(2), 5);
}

TEST_F(LongBattle, TheLostWarDropsTheDefendersLosses) {
  EXPECT_TRUE(menuRun("A1\n2\nYY"));
  EXPECT_EQ(owner(2), code(Side::sovietBlock));
  EXPECT_EQ(armies(2), 2);
  // Only the answer N writes the current counts back. After a lost war the defender keeps the 5
  // armies of the table, although 2 were left in the battle.
  EXPECT_EQ(armies(1), 5);
  EXPECT_EQ(game.random.state, advanced(seed, 10 + 5 + 3).state);
}

TEST_F(Attack, AfterAConquestTheMenuCanPass) {
  battle(5, 1, {{5, 0}});
  EXPECT_TRUE(menuRun("A1\n2\n4\nP"));
  EXPECT_EQ(owner(1), code(Side::human));
}

// With every country the human's no attack can be accepted, so a refusal leads back to the menu.
TEST_F(Attack, WithTheWholeWorldARefusalLeadsBackToTheMenu) {
  ownAll(Side::human);
  // The 5 is refused as an own country and the menu returns, so P is read as PASS and ends the
  // turn.
  EXPECT_TRUE(menuRun("A5\nP"));
  EXPECT_TRUE(menuRun("A0\n5\nP"));
  EXPECT_TRUE(menuRun("A44\n5\nP"));
  EXPECT_EQ(game.tally.humanCountries, 43);
}

TEST_F(Attack, WithoutTheWholeWorldARefusalAsksAgain) {
  EXPECT_FALSE(menuRun("A5\nP"));
  // The target question is open again, so P is echoed as part of the entry and does not pass.
  EXPECT_EQ(row(23), " ATTACK WHO? P");
}

}  // namespace
}  // namespace conquest::test
