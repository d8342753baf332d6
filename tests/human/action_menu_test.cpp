/*
 * Feeds scripted keys to the human's action menu and to the whole turn, then checks the screen
 * rows, the armies and the world table. A run returns true when the turn has ended and false when
 * the keys ran out while it was still waiting. Tests call markScreen first so that redrawn can
 * tell whether the screen was drawn anew.
 */
#include "human/human_turn.hpp"
#include "human_fixture.hpp"

namespace conquest::test {
namespace {

const std::string menu = "ATTACK, PASS, MOVE OR REFRESH";

class ActionMenu : public HumanTurnTest {
 protected:
  ActionMenu() {
    own(Side::human, {2, 5, 6});
    own(Side::sovietBlock, {1, 20});
  }
  bool menuRun(std::string_view script) { return run(script, humanActionMenu); }
};

TEST_F(ActionMenu, PassEndsTheTurnWithoutARedrawAndOtherKeysAreIgnored) {
  const WorldTable before = game.world;
  markScreen();
  // These two keys wait in front of the script, so the menu must pass over both before it reaches
  // P.
  terminal.press(Key::scanCode(scancode::up));
  terminal.press(Key::character(13));
  EXPECT_TRUE(menuRun("apmrx P"));
  EXPECT_EQ(terminal.keysLeft(), 0u);
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(row(24), menu);
  EXPECT_EQ(game.world.cell, before.cell);
  EXPECT_FALSE(redrawn());
}

TEST_F(ActionMenu, LowerCaseLettersLeaveTheMenuWaiting) {
  markScreen();
  EXPECT_FALSE(menuRun("apmr"));
  EXPECT_EQ(row(24), menu);
  EXPECT_FALSE(redrawn());
}

TEST_F(ActionMenu, RefreshRedrawsAndShowsTheMenuAgain) {
  markScreen();
  EXPECT_FALSE(menuRun("R"));
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(row(24), menu);
  EXPECT_TRUE(run("P", humanActionMenu));
}

TEST_F(ActionMenu, TheTurnPlacesTheReinforcementsThenOffersTheMenu) {
  // Three countries give the minimum of 2 armies.
  markScreen();
  EXPECT_FALSE(run("6,2\n", humanTurn));
  // Country 6 held 3 armies and receives both reinforcements.
  EXPECT_EQ(armies(6), 5);
  EXPECT_TRUE(redrawn());
  EXPECT_EQ(row(24), menu);
}

TEST_F(ActionMenu, TheTurnEndsOnPass) {
  EXPECT_TRUE(run("6,1\n5,1\nP", humanTurn));
  EXPECT_EQ(armies(6), 4);
  EXPECT_EQ(armies(5), 4);
}

}  // namespace
}  // namespace conquest::test
