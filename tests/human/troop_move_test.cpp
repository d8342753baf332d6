#include <string>

#include "human/human_turn.hpp"
#include "human_fixture.hpp"

namespace conquest::test {
namespace {

constexpr const char* moveFrom = "MOVE FROM WHERE?";
constexpr const char* moveHowMany = "MOVE HOW MANY TROOPS?";

// The human owns 2, 5 and 6: 2 and 5 are neighbours, so are 5 and 6; 2 and 6 are not.
class TroopMove : public HumanTurnTest {
 protected:
  TroopMove() {
    own(Side::human, {2, 5, 6});
    own(Side::sovietBlock, {1, 20});
    armies(5) = 6;
  }
  bool menuRun(std::string_view script) { return run(script, humanActionMenu); }
};

struct Move {
  const char* name;
  const char* script;  // after "M"
  int origin;
  int destination;
  float originAfter;
  float destinationAfter;
};

class TroopMoveAccepted : public TroopMove, public testing::WithParamInterface<Move> {};

// An accepted move changes the two counts, redraws the board and ends the turn.
TEST_P(TroopMoveAccepted, MovesRedrawsAndEndsTheTurn) {
  const Move& c = GetParam();
  const SideTally tally = game.tally;
  WorldTable expected = game.world;
  expected.armies(c.origin) = c.originAfter;
  expected.armies(c.destination) = c.destinationAfter;
  markScreen();
  EXPECT_TRUE(menuRun(std::string("M") + c.script));
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_EQ(game.world.cell, expected.cell);
  EXPECT_EQ(game.tally.humanCountries, tally.humanCountries);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(row(24), "") << "no menu after the move";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TroopMoveAccepted,
    testing::Values(Move{"Five", "5\n6\n5\n", 5, 6, 1, 8}, Move{"Zero", "5\n6\n0\n", 5, 6, 6, 3},
                    Move{"Empty", "5\n6\n\n", 5, 6, 6, 3},
                    Move{"NegativeMovesBack", "5\n6\n-2\n", 5, 6, 8, 1},
                    Move{"Fraction", "5\n6\n2.5\n", 5, 6, 3.5f, 5.5f},
                    Move{"SixRefusedThenFive", "5\n6\n6\n5\n", 5, 6, 1, 8},
                    // 6.5 rounds to 6 (ties to even), 7.5 would round to 8.
                    Move{"OriginSixPointFive", "6.5\n5\n2\n", 6, 5, 1, 8},
                    Move{"OriginRefusedThenAccepted", "1\n5\n2\n1\n", 5, 2, 5, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// count + 1 is computed in single precision: with 2 armies, 1.0000001 + 1 rounds to 2.
TEST_F(TroopMove, TheLeaveOneBehindTestIsSinglePrecision) {
  armies(5) = 2;
  EXPECT_TRUE(menuRun("M5\n6\n1.0000001\n"));
  EXPECT_EQ(armies(5), 2.0f - 1.0000001f);
  EXPECT_LT(armies(5), 1.0f);
}

struct Refused {
  const char* name;
  const char* script;  // after "M"
  const char* asking;  // the question asked again
};

class TroopMoveRefusal : public TroopMove, public testing::WithParamInterface<Refused> {};

TEST_P(TroopMoveRefusal, AsksAgainAndChangesNothing) {
  const Refused& c = GetParam();
  const WorldTable before = game.world;
  markScreen();
  EXPECT_FALSE(menuRun(std::string("M") + c.script));
  EXPECT_EQ(row(23), c.asking);
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(game.world.cell, before.cell);
  EXPECT_FALSE(redrawn());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TroopMoveRefusal,
    testing::Values(
        Refused{"OriginOfTheMarket", "3\n", moveFrom}, Refused{"OriginZero", "0\n", moveFrom},
        Refused{"OriginEmpty", "\n", moveFrom}, Refused{"Origin44", "44\n", moveFrom},
        Refused{"OriginMinus1", "-1\n", moveFrom}, Refused{"Origin1E30", "1E30\n", moveFrom},
        Refused{"OriginFourPointFiveIsCountry4", "4.5\n", moveFrom},
        // The origin is asked again, not only the destination.
        Refused{"DestinationOfTheMarket", "5\n3\n", moveFrom},
        Refused{"Destination44", "5\n44\n", moveFrom}, Refused{"SameCountry", "5\n5\n", moveFrom},
        Refused{"NotAdjacent", "2\n6\n", moveFrom},
        // The destination is compared as typed, so a fraction never is a neighbour.
        Refused{"DestinationWithAFraction", "5\n6.4\n", moveFrom},
        // Only the count is asked again.
        Refused{"CountSix", "5\n6\n6\n", moveHowMany},
        Refused{"CountFivePointFive", "5\n6\n5.5\n", moveHowMany}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TroopMove, AMoveThatWouldOverflowACountIsRefusedAsTooMany) {
  armies(5) = 3e38f;
  armies(6) = 3e38f;
  const WorldTable before = game.world;
  EXPECT_FALSE(menuRun("M5\n6\n-3E38\n1E38\n"));  // the origin, then the destination, overflows
  EXPECT_EQ(row(23), moveHowMany);
  EXPECT_EQ(game.world.cell, before.cell);
}

// With no two neighbouring countries of the human's no move can be accepted, so a refusal leads
// back to the menu.
TEST_F(TroopMove, WithoutTwoNeighbouringCountriesARefusalLeadsBackToTheMenu) {
  game.world.owner(5) = code(Side::commonMarket);
  recount();
  const WorldTable before = game.world;
  EXPECT_TRUE(menuRun("M2\n6\nP"));
  EXPECT_TRUE(menuRun("M7\nP"));
  EXPECT_TRUE(menuRun("M2\n2\nP"));
  EXPECT_EQ(game.world.cell, before.cell);
}

TEST_F(TroopMove, WithTwoNeighbouringCountriesARefusalAsksAgain) {
  EXPECT_FALSE(menuRun("M7\nP"));
  EXPECT_EQ(row(23), std::string(moveFrom) + " P");
}

}  // namespace
}  // namespace conquest::test
