#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "robustness/checking_terminal.hpp"
#include "robustness/screen_reading.hpp"

namespace conquest::robustness {
namespace {

// Seed 0 deals countries 1, 3, 4 and 12 to the human; 3 and 4 are neighbours. Turn 1 sinks
// country 3 to -3.4E38 armies and puts the pool so won on country 1; turn 2 sinks country 4 to
// -3E35 and puts that pool on country 12. A troop move from 3 to 4 must then leave at least one
// army behind, so the count is -3.4E38 or lower, and every such count would make country 4's
// armies infinite. No count can be accepted, yet only the count is asked again: the turn can
// never end. The dialogue needs a way out here as it has when no pair can be chosen.
TEST(DialogueExit, ATroopMoveThatNoCountCanCompleteLeadsOutOfTheDialogue) {
  const std::string setUp =
      "0\nF 3,-3.4E38\n1,3.399999952144364E+038\nP"
      "4,-3E35\n12,2.99999992468503E+035\n";
  ResumeTerminal terminal(typed(setUp + "M3\n4\n-3.399999952144364E+038\nP"));
  const auto game = std::make_unique<Game>(terminal);
  terminal.watch(*game);
  try {
    runGame(*game);
  } catch (const InvariantFailure& failure) {
    FAIL() << failure.what;
  }
  ASSERT_EQ(game->world.owner(3), code(Side::human));
  ASSERT_EQ(game->world.owner(4), code(Side::human));
  EXPECT_EQ(game->world.armies(3), -3.4e38f);
  EXPECT_EQ(game->world.armies(4), -3e35f);
  EXPECT_EQ(rowText(game->screen.picture(), 23).find("MOVE HOW MANY TROOPS"), std::string::npos)
      << "still asking for a count that cannot be given";
}

}  // namespace
}  // namespace conquest::robustness
