/*
 * Plays one recorded game twice from the same keys, once on a drawn screen and once with
 * Game::Unseen, and checks that both runs end in the same state. Equal outcomes alone could hide a
 * difference, so the map, the random state, the cycles and the pause steps are compared too. A
 * second test types lines into an unseen ScreenServices, whose picture must stay all zero
 * characters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "play/play.hpp"
#include "screen/screen.hpp"
#include "session/key_script.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

// The keys of a whole game, from the test data.
std::vector<Key> gameKeys() {
  std::ifstream in(std::string(CONQUEST_TEST_DATA) + "/seed0_market_wins.keys", std::ios::binary);
  return parseKeyScript(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Hands out its keys in order and throws StopRequest once they run out, so a game that asks for
// more than was recorded cannot wait for ever.
class KeyList final : public Terminal {
 public:
  explicit KeyList(std::vector<Key> keys) : keys_(std::move(keys)) {}
  void present(const Picture&) override {}
  void pause(int) override {}
  Key waitKey() override {
    if (next_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    return keys_[next_++];
  }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

TEST(UnseenScreen, AGameNobodySeesPlaysAsASeenOneAndDrawsNothing) {
  const std::vector<Key> keys = gameKeys();
  // A stream that failed to open reads as an empty string without any error, so a missing script
  // shows up here.
  ASSERT_FALSE(keys.empty());
  KeyList seenKeys(keys);
  // Each game needs a list of its own, since waitKey moves next_ on.
  KeyList unseenKeys(keys);
  Game seen(seenKeys);
  Observer nobody;
  Game unseen(unseenKeys, nobody, Game::Unseen{});
  const Outcome seenOutcome = runGame(seen);
  const Outcome unseenOutcome = runGame(unseen);
  EXPECT_EQ(seenOutcome.ending, Ending::victory);
  EXPECT_EQ(unseenOutcome.ending, seenOutcome.ending);
  EXPECT_EQ(unseenOutcome.winner, seenOutcome.winner);
  EXPECT_EQ(unseen.world.cell, seen.world.cell);
  EXPECT_EQ(unseen.random.state, seen.random.state);
  EXPECT_EQ(unseen.cyclesBegun, seen.cyclesBegun);
  EXPECT_EQ(unseen.screen.pauseSteps(), seen.screen.pauseSteps());
  // The graphics screen's grid holds nothing: no message, no board, no echo.
  for (int row = 1; row <= textRows; ++row) {
    EXPECT_EQ(unseen.screen.picture().row(row), std::string(textColumns, '\0')) << row;
  }
}

TEST(UnseenScreen, ReadsLinesAsTyped) {
  // The literal is split after \x08 because a hex escape would take the following 9 as another
  // digit. The second line types 7, rubs it out and types 9, so it reads as 9.
  test::ScriptedTerminal terminal(
      "12,3\n7\x08"
      "9\n");
  ScreenServices screen(terminal, ScreenServices::Unseen{});
  screen.enterGraphicsScreen();
  screen.setCursor(23, 1);
  screen.printText("YOU HAVE");
  EXPECT_EQ(screen.lineInput("ENTER ", 2), (std::array<float, 2>{12, 3}));
  EXPECT_EQ(screen.lineInput("", 1)[0], 9);
  EXPECT_EQ(screen.picture().row(23), std::string(textColumns, '\0'));
}

}  // namespace
}  // namespace conquest
