/*
 * Tests the wording, order and urgency of what a screen reader is told as a game goes on. No game
 * is played: the tests report events by hand to a follower (cycles, questions, keys, refusals, the
 * end) and to a message log (entries, turns, placements, attacks). Both are then described as one
 * view, from which the speech object returns what it has not said yet. That object remembers
 * between calls, so asking for speech uses it up, and the first call sets the point from which log
 * lines count as news.
 */
#include "view/spoken.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "computer/hand_world.hpp"
#include "game/game.hpp"
#include "session/headless_terminal.hpp"

namespace conquest {
namespace {

// A game followed as the page follows it, its messages and questions told by hand.
struct HeardGame {
  HeardGame() : game(std::make_unique<Game>(terminal)), follower(*game) {
    game->world = test::handWorld(3, Side::commonMarket);
  }
  void message(EntryId entry, const std::string& text) {
    log.entryBegins(entry, 23);
    log.entryChanged(entry, text);
  }
  // The line is the whole text of the entry after the key, prompt included, not just the new
  // character. The follower and the log must both hear of the key, as on the page.
  void type(EntryId entry, const std::string& line, char key) {
    follower.keyTaken(Key::character(key));
    log.entryChanged(entry, line);
  }
  // Has a side effect: what it returns counts as said, so a test may call it and drop the result
  // just to clear what came before.
  std::vector<Utterance> heard() { return speech.next(describeGame(follower, log, {}), follower); }

  // Members are built in the order declared here: the game needs the terminal and the follower
  // needs the game, so these three must keep their order.
  HeadlessTerminal terminal{{}};
  std::unique_ptr<Game> game;
  GameFollower follower;
  MessageLog log;
  SpeechFollower speech;
};

// Splits one batch by urgency and keeps its order; a test that expects a polite utterance thus
// gets an empty list if it came out assertive.
std::vector<std::string> texts(const std::vector<Utterance>& said, bool assertive) {
  std::vector<std::string> out;
  for (const Utterance& utterance : said) {
    if (utterance.assertive == assertive) out.push_back(utterance.text);
  }
  return out;
}

TEST(Spoken, EachQuestionOnceWithWhatStandsBeforeItAndNothingAsItIsTyped) {
  HeardGame game;
  // Besides finding nothing to say, this first call marks the start, so the cycle and turn
  // headings logged below are news and not the past of a resumed game.
  EXPECT_TRUE(game.heard().empty());
  game.follower.cycleBegins(1);
  game.log.cycleBegins(1);
  game.log.turnBegins(Side::human);
  game.message(1, "YOU HAVE  5  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ");
  game.follower.asks(Question::placement);
  // The runs of spaces that lay out the message on the screen are spoken as single spaces, and the
  // question's help follows the message's own words.
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{
                "CYCLE 1. YOUR TURN, star. YOU HAVE 5 TROOPS TO ADD ENTER COUNTRY,NUMBER OF "
                "ARMIES TO ADD ? Place armies: type a country, a comma and the armies, as 12,3, "
                "then press Enter to place them."});
  // The typed characters are the screen reader's own echo; coming back says what is typed.
  std::string line = "YOU HAVE  5  TROOPS TO ADD   ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ";
  // Speech is asked for after every key, since a change to an entry already said could otherwise
  // be taken for a new message.
  for (const char key : std::string("40,5")) {
    line += key;
    game.type(1, line, key);
    EXPECT_TRUE(game.heard().empty()) << line;
  }
  // Can be asked for at any moment and does not depend on news: the calls in the loop above
  // returned nothing, yet the question and the typed 40,5 are given in full.
  EXPECT_EQ(game.speech.standing(),
            "Still asked: YOU HAVE 5 TROOPS TO ADD ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? Place "
            "armies: type a country, a comma and the armies, as 12,3, then press Enter to place "
            "them. Typed so far: "
            "40,5.");

  // The placement confirmed, then the menu with its keys, in one utterance.
  game.log.entryEnds(1, line);
  game.log.placed(Side::human, 40, 5);
  game.message(2, "ATTACK, PASS, MOVE OR REFRESH");
  game.follower.asks(Question::actionMenu);
  // The finished entry with its typed answer is not read again; the placement logged after it
  // stands for it as "5 added to 40."
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{"5 added to 40. ATTACK, PASS, MOVE OR REFRESH. Press A to "
                                     "attack, P to pass, M to move troops, or R to refresh the "
                                     "map. A click on an enemy country "
                                     "beside yours attacks it; on your own, nothing (M moves "
                                     "troops, and ends your turn)."});
}

TEST(Spoken, ARefusalIsSaidAtOnceAndTheQuestionThatStandsAfterIt) {
  HeardGame game;
  game.follower.cycleBegins(1);
  game.message(1, "ATTACK WHO? ");
  game.follower.asks(Question::attackTarget);
  // Uses up the first asking, so that what is heard below comes from the refusal alone.
  game.heard();
  game.type(1, "ATTACK WHO? 3", '3');
  game.log.entryEnds(1, "ATTACK WHO? 3");
  game.message(2, "THAT IS YOUR OWN COUNTRY");
  game.follower.refuses("THAT IS YOUR OWN COUNTRY");
  // Told in two descriptions (a pause between), the question is said at once too, after it.
  const std::vector<Utterance> refused = game.heard();
  EXPECT_EQ(texts(refused, true), std::vector<std::string>{"THAT IS YOUR OWN COUNTRY."});
  EXPECT_TRUE(texts(refused, false).empty());
  game.message(3, "ATTACK WHO? ");
  game.follower.asks(Question::attackTarget);
  const std::vector<Utterance> asked = game.heard();
  ASSERT_EQ(asked.size(), 1u);
  // The first test's questions were polite; this one is assertive because it follows a refusal,
  // even though the refusal was already said in the call before.
  EXPECT_TRUE(asked[0].assertive);
  // Searching backwards from position 0 can match only at the start, so this checks a prefix and
  // leaves the rest of the help free to change.
  EXPECT_EQ(
      asked[0].text.rfind(
          "ATTACK WHO? Country to attack: type its number, then press Enter to choose it.", 0),
      0u)
      << asked[0].text;

  // The same refusal in one description with its question: one utterance, the refusal first.
  game.type(3, "ATTACK WHO? 3", '3');
  game.log.entryEnds(3, "ATTACK WHO? 3");
  game.message(4, "THAT IS YOUR OWN COUNTRY");
  game.follower.refuses("THAT IS YOUR OWN COUNTRY");
  game.message(5, "ATTACK WHO? ");
  game.follower.asks(Question::attackTarget);
  const std::vector<Utterance> again = game.heard();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_TRUE(again[0].assertive);
  EXPECT_EQ(again[0].text.rfind("THAT IS YOUR OWN COUNTRY. ATTACK WHO?", 0), 0u) << again[0].text;
}

TEST(Spoken, WhatComesTogetherIsOneUtteranceInTheLogsOrderWithMarkersInWords) {
  HeardGame game;
  game.follower.cycleBegins(1);
  // Sets the starting point; without this call the turn below would be taken as history and left
  // unsaid.
  game.heard();
  game.log.turnBegins(Side::sovietBlock);
  game.message(1, "SOVIET BLOCK'S TURN");
  game.log.placed(Side::sovietBlock, 30, 3);
  game.log.entryEnds(1, "SOVIET BLOCK'S TURN");
  // No attack was begun in the log, so this is an ordinary message and is read as it stands. It is
  // also said while its entry is still open.
  game.message(2, "30  ATTACKING  24");
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{"SOVIET BLOCK, diamond. SOVIET BLOCK'S TURN. SOVIET BLOCK "
                                     "places 3 on 30. 30 ATTACKING 24."});
  // An entry begun with nothing to read yet holds back what follows it.
  game.log.entryBegins(3, 24);
  game.log.turnBegins(Side::commonMarket);
  EXPECT_TRUE(game.heard().empty());
  // Once entry 3 has text, both it and the heading logged after it are released, in the log's
  // order.
  game.log.entryChanged(3, "7  OF THEIR TROOPS AGAINST  3  OF YOUR'S");
  EXPECT_EQ(
      texts(game.heard(), false),
      std::vector<std::string>{"7 OF THEIR TROOPS AGAINST 3 OF YOUR'S. COMMON MARKET, triangle."});
}

// A computer's attack is said once, at its end: who attacked what from where with what, how it
// ended and the counts it left, none of its exchanges one by one; what follows it is said as it
// comes.
TEST(Spoken, AComputersAttackIsOneUtteranceAtItsEnd) {
  HeardGame game;
  WorldTable& world = game.game->world;
  // The 7 and 4 armies set here are the opening strengths spoken later; no call to the log passes
  // them.
  test::give(world, {13}, Side::sovietBlock, 7);
  test::give(world, {14, 15}, Side::human, 4);
  game.log.watchOwners(world);
  game.follower.cycleBegins(1);
  game.heard();
  game.log.turnBegins(Side::sovietBlock);
  game.message(1, "SOVIET BLOCK'S TURN");
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{"SOVIET BLOCK, diamond. SOVIET BLOCK'S TURN."});

  // Each message ends as the next one begins, as on the message rows.
  EntryId entry = 1;
  std::string shown = "SOVIET BLOCK'S TURN";
  // Closes the entry opened last with the text it showed, then opens the next number. The count
  // starts at 1 because the turn's message above is still open.
  const auto next = [&](const std::string& text) {
    game.log.entryEnds(entry, shown);
    game.message(++entry, text);
    shown = text;
  };
  // Plays an attack up to its last exchange and leaves it unfinished, so the caller must report
  // how it ended. Speech is asked for at each step to show that asking midway neither says nor
  // loses anything.
  const auto attack = [&](int to, const std::vector<std::pair<int, int>>& exchanges) {
    game.log.attackBegins(Side::sovietBlock, 13, to);
    next("13  ATTACKING  " + std::to_string(to));
    EXPECT_TRUE(game.heard().empty());
    for (const auto& [attackers, defenders] : exchanges) {
      game.log.exchange(static_cast<float>(attackers), static_cast<float>(defenders));
      next(std::to_string(attackers) + "  AGAINST  " + std::to_string(defenders));
      EXPECT_TRUE(game.heard().empty());
    }
  };
  attack(14, {{6, 3}, {5, 1}, {5, 0}});
  game.log.attackEnds(Side::sovietBlock, 13, 14, AttackEnd::conquered);
  next("THEY HAVE WON THE COUNTRY");
  // A conquest is not complete at its end report: the sentence also tells how many troops move in,
  // so it waits for the move below.
  EXPECT_TRUE(game.heard().empty());
  // The world is brought in line with the result before the move is reported: of the 5 attackers
  // left by the last exchange, 2 go to 14 and 3 stay on 13.
  world.owner(14) = code(Side::sovietBlock);
  world.armies(13) = 3;
  world.armies(14) = 2;
  game.log.troopsMoved(Side::sovietBlock, 13, 14, 2);
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{"SOVIET BLOCK attacks 14, yours, from 13 with 7 against 4 "
                                     "and takes it: 2 move in, 3 stay on 13."});

  // Broken off: the counts it stopped at; the next turn's heading said after it, in order.
  world.armies(13) = 6;
  attack(15, {{5, 3}, {4, 3}});
  // With no troops to move, the attack is complete here and can be said at once, closing on the
  // last exchange, 4 against 3.
  game.log.attackEnds(Side::sovietBlock, 13, 15, AttackEnd::brokenOff);
  game.log.turnBegins(Side::commonMarket);
  EXPECT_EQ(texts(game.heard(), false),
            std::vector<std::string>{"SOVIET BLOCK attacks 15, yours, from 13 with 6 against 4 "
                                     "and breaks off at 4 against 3. COMMON MARKET, triangle."});
  // The log keeps every message of the attacks for the eye, and the note that one was broken off.
  std::size_t kept = 0;
  for (const LogLine& line : game.log.lines()) kept += line.ofComputerAttack ? 1 : 0;
  // The first attack gives five lines (its opening, three exchanges, the victory), the second
  // three (its opening, two exchanges), and the note of the break-off makes nine.
  EXPECT_EQ(kept, 9u);
}

TEST(Spoken, AResumedGameSaysOnlyTheQuestionAndWhatIsTypedAlready) {
  HeardGame game;
  game.follower.cycleBegins(1);
  game.log.cycleBegins(1);
  game.message(1, "SOVIET BLOCK'S TURN");
  game.log.entryEnds(1, "SOVIET BLOCK'S TURN");
  game.message(2, "ATTACK WHO? ");
  game.follower.asks(Question::attackTarget);
  // The log shows the finished line from the start while the follower takes the two digits one at
  // a time. Nothing has been heard yet, so the call below is the first, as when a saved game is
  // opened.
  game.type(2, "ATTACK WHO? 23", '2');
  game.type(2, "ATTACK WHO? 23", '3');
  const std::vector<Utterance> said = game.heard();
  ASSERT_EQ(said.size(), 1u);
  // The cycle and the ended message were in the log before the first call, so they are passed
  // over; the standing question is still said.
  EXPECT_EQ(said[0].text.find("SOVIET"), std::string::npos) << said[0].text;
  EXPECT_EQ(said[0].text.rfind("ATTACK WHO? 23", 0), 0u) << said[0].text;
  EXPECT_NE(said[0].text.find("Typed so far: 23"), std::string::npos) << said[0].text;
}

TEST(Spoken, TheEndIsSaidWithTheOffersOnce) {
  HeardGame game;
  game.follower.cycleBegins(1);
  game.heard();
  game.message(1, "YOU HAVE CONQUERED THE WORLD");
  game.follower.gameOver(Side::human, 12);
  // The view is kept so that the same one can be given twice, which shows that the ending is not
  // repeated while nothing changes.
  const GameView view = describeGame(game.follower, game.log, {});
  const std::vector<std::string> offers{"N new game", "W watch this game"};
  EXPECT_EQ(texts(game.speech.next(view, game.follower, offers), false),
            std::vector<std::string>{"YOU HAVE CONQUERED THE WORLD. YOU HAVE WON IN CYCLE 12. N "
                                     "new game, W watch this game."});
  EXPECT_TRUE(game.speech.next(view, game.follower, offers).empty());
}

}  // namespace
}  // namespace conquest
