// What a click on the country under the pointer would do, in words, at each question: typed and
// taken, typed and refused with the game's reason, or nothing typed and why.
#include "view/click_words.hpp"

#include <gtest/gtest.h>

#include <string>

#include "computer/hand_world.hpp"
#include "support/hand_game.hpp"

namespace conquest {
namespace {

// 12 (9 armies) and 13 (2) are the human's, every other country the Common Market's: 12 borders
// 10, 11, 13 and 14; 1 borders none of the human's; 30 does not border 14.
struct ClickGame : test::HandGame {
  ClickGame() {
    test::give(game->world, {12}, Side::human, 9);
    test::give(game->world, {13}, Side::human, 2);
    deal();
  }
  void type(const std::string& keys) {
    for (const char c : keys) follower.keyTaken(Key::character(c));
  }
  std::string words(int country, bool keysWaiting = false) const {
    ViewInputs inputs = test::hovering(country);
    inputs.keysWaiting = keysWaiting;
    return view(inputs).hoverClick;
  }
};

TEST(ClickWords, SayWhatAClickOnEachCountryWouldDo) {
  ClickGame hand;
  hand.follower.asks(Question::actionMenu);
  EXPECT_EQ(hand.words(14),
            "A click attacks 14: it types A, 14 and Enter, and the game asks which of your "
            "countries beside it attacks.");
  EXPECT_EQ(hand.words(1), "A click types nothing: none of your countries borders 1.");
  EXPECT_EQ(hand.words(12),
            "A click on your own country types nothing at the menu: to attack from 12, click an "
            "enemy beside it (10, 11 or 14).");
  EXPECT_EQ(hand.words(14, true), "A click types nothing until the keys already typed are taken.");

  hand.follower.asks(Question::placement);
  EXPECT_EQ(hand.words(12), "A click types \"12,\".");
  EXPECT_EQ(hand.words(14), "A click types \"14,\", but 14 is not yours: the game will refuse it.");
  hand.type("1");
  EXPECT_EQ(hand.words(12),
            "A click types nothing once the answer is begun (Backspace takes a key back).");

  hand.follower.asks(Question::attackTarget);
  EXPECT_EQ(hand.words(14), "A click types \"14\".");
  EXPECT_EQ(hand.words(12), "A click types \"12\", but it is yours: the game will refuse it.");
  EXPECT_EQ(hand.words(1),
            "A click types \"1\", but none of your countries borders it: the game will refuse "
            "every country to attack from.");

  hand.type("14\r");
  hand.follower.asks(Question::attackSource);
  EXPECT_EQ(hand.words(12), "A click types \"12\".");
  EXPECT_EQ(hand.words(11), "A click types \"11\", but 11 is not yours: the game will refuse it.");
  test::give(hand.game->world, {30}, Side::human, 3);
  EXPECT_EQ(hand.words(30),
            "A click types \"30\", but 30 does not border 14: the game will refuse it.");

  hand.follower.asks(Question::moveOrigin);
  EXPECT_EQ(hand.words(13), "A click types \"13\".");
  EXPECT_EQ(hand.words(14), "A click types \"14\", but 14 is not yours: the game will refuse it.");

  hand.follower.asks(Question::goAgain);
  EXPECT_EQ(hand.words(12), "A click on a country types nothing at this question.");
  // Nothing under the pointer, nothing said.
  EXPECT_EQ(hand.view().hoverClick, "");
}

}  // namespace
}  // namespace conquest
