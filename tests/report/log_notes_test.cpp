#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/hand_world.hpp"
#include "report/message_log.hpp"
#include "view/game_view_json.hpp"

namespace conquest {
namespace {

std::vector<std::string> notesOf(const MessageLog& log) {
  std::vector<std::string> notes;
  for (const LogLine& line : log.lines()) {
    if (line.kind == LogLine::Kind::note) notes.push_back(line.text);
  }
  return notes;
}

// What the game does without a message is noted between the entries, in the order it happens,
// and the transcript, which holds the entries alone, does not list them.
TEST(LogNotes, SayWhatTheGameDidWithoutAMessage) {
  WorldTable world = test::handWorld(3, Side::commonMarket);
  test::give(world, {1}, Side::sovietBlock, 3);
  MessageLog log;
  log.watchOwners(world);
  log.cycleBegins(1);
  log.turnBegins(Side::sovietBlock);
  log.placed(Side::sovietBlock, 43, 5);  // the Common Market's
  log.placed(Side::sovietBlock, 0, 2);   // a leftover pool, to no country
  log.placed(Side::human, 12, 3);        // confirmed: the typed entry does not say it was taken
  log.attackEnds(Side::sovietBlock, 1, 2, AttackEnd::brokenOff);
  log.attackEnds(Side::human, 12, 13, AttackEnd::brokenOff);
  log.attackEnds(Side::sovietBlock, 1, 2, AttackEnd::conquered);  // said by the game's messages
  log.attackEnds(Side::sovietBlock, 1, 2, AttackEnd::stalled);
  world.owner(1) = code(Side::commonMarket);
  log.countryTaken(1, Side::sovietBlock, Side::commonMarket);
  log.countryTaken(2, Side::sovietBlock, Side::commonMarket);  // once only
  EXPECT_EQ(notesOf(log), (std::vector<std::string>{
                              "SOVIET BLOCK adds 5 to 43, COMMON MARKET's",
                              "3 added to 12",
                              "SOVIET BLOCK breaks off the attack from 1 on 2",
                              "YOU break off the attack from 12 on 13",
                              "SOVIET BLOCK ends the attack from 1 on 2: no exchange changes it",
                              "SOVIET BLOCK holds no country any more",
                              "COMMON MARKET holds all 43 countries: the victory is declared as "
                              "the next cycle begins",
                          }));
  EXPECT_EQ(log.transcript(), "# CYCLE 1\n# SOVIET BLOCK (\u25CA)\n");
}

// A computer's attack is noted whole at its end for a listener: the target's owner, the counts it
// began and ended with, and after a conquest what moved in; its messages and its note for the eye
// are marked as the attack's, and those of the human's attacks and of other turns are not.
TEST(LogNotes, TellAComputersAttackWholeAtItsEnd) {
  WorldTable world = test::handWorld(3, Side::commonMarket);
  test::give(world, {1}, Side::sovietBlock, 9);
  test::give(world, {3}, Side::human, 2);
  MessageLog log;
  log.watchOwners(world);
  log.cycleBegins(1);
  log.turnBegins(Side::sovietBlock);
  log.entryBegins(1, 24);
  log.attackBegins(Side::sovietBlock, 1, 2);
  log.entryBegins(2, 23);
  log.exchange(8, 2);
  log.exchange(8, 1.5f);
  log.attackEnds(Side::sovietBlock, 1, 2, AttackEnd::stalled);
  log.attackBegins(Side::sovietBlock, 1, 3);
  log.exchange(7, 0);
  log.attackEnds(Side::sovietBlock, 1, 3, AttackEnd::conquered);
  world.owner(3) = code(Side::sovietBlock);
  log.countryTaken(3, Side::human, Side::sovietBlock);  // said to everyone, as it comes
  world.armies(1) = 4;
  log.troopsMoved(Side::sovietBlock, 1, 3, 3);
  log.troopsMoved(Side::sovietBlock, 1, 3, 3);  // a troop move after it: no note
  log.turnBegins(Side::human);
  log.attackBegins(Side::human, 4, 5);
  log.entryEnds(1, "SOVIET BLOCK'S TURN");
  log.entryEnds(2, "1  ATTACKING  2");
  log.entryBegins(3, 23);
  log.attackEnds(Side::human, 4, 5, AttackEnd::brokenOff);
  EXPECT_EQ(notesOf(log), (std::vector<std::string>{
                              "SOVIET BLOCK ends the attack from 1 on 2: no exchange changes it",
                              "SOVIET BLOCK attacks 2, COMMON MARKET's, from 1 with 9 against 3 "
                              "and stops at 8 against 1.5: no exchange changes it",
                              "YOU hold no country any more",
                              "SOVIET BLOCK attacks 3, yours, from 1 with 9 against 2 and "
                              "takes it: 3 move in, 4 stay on 1",
                              "YOU break off the attack from 4 on 5",
                          }));
  // Marked as the attack's: its message and the note for the eye; for listeners alone: the notes
  // telling the attack whole.
  std::vector<std::pair<bool, bool>> marked;
  for (const LogLine& line : log.lines()) {
    if (line.kind != LogLine::Kind::message && line.kind != LogLine::Kind::note) continue;
    marked.emplace_back(line.ofComputerAttack, line.forListeners);
  }
  EXPECT_EQ(marked, (std::vector<std::pair<bool, bool>>{{false, false},
                                                        {true, false},
                                                        {true, false},
                                                        {false, true},
                                                        {false, false},
                                                        {false, true},
                                                        {false, false},
                                                        {false, false}}));
}

// A side out of the game still places on its reinforce target, whoever owns it; and a side that
// holds the whole world is told that its victory waits for the end of the cycle.
TEST(LogNotes, SayWhoseCountryAPlacementGrowsAndWhenTheVictoryComes) {
  WorldTable world = test::handWorld(3, Side::human);
  test::give(world, {4}, Side::human, 1);
  test::give(world, {7}, Side::commonMarket, 2);
  MessageLog log;
  log.watchOwners(world);
  log.cycleBegins(5);
  log.placed(Side::sovietBlock, 4, 1);      // the Soviet Block owns nothing
  log.placed(Side::commonMarket, 4, 1);     // the Common Market owns 7
  log.placed(Side::sovietBlock, 7, 1);      // out, onto the other power's
  log.placed(Side::commonMarket, 7, 2.5f);  // its own
  world.owner(7) = code(Side::human);
  log.countryTaken(7, Side::commonMarket, Side::human);  // the 43rd: both notes
  log.countryTaken(7, Side::commonMarket, Side::human);  // once each
  EXPECT_EQ(notesOf(log),
            (std::vector<std::string>{
                "SOVIET BLOCK, out of the game, adds 1 to 4, yours",
                "COMMON MARKET adds 1 to 4, yours",
                "SOVIET BLOCK, out of the game, adds 1 to 7, COMMON MARKET's",
                "COMMON MARKET places 2.5 on 7",
                "COMMON MARKET holds no country any more",
                "YOU hold all 43 countries: the victory is declared when this cycle ends, after "
                "your turn and the SOVIET BLOCK's and the COMMON MARKET's",
            }));
  EXPECT_EQ(log.transcript(), "# CYCLE 5\n");
}

// The log sent on in pieces gives each line once it is added and again while it is open, names
// the lines dropped, and of a long backlog only the newest.
TEST(LogChanges, SendNewAndChangedLinesOnly) {
  MessageLog log;
  LogChanges changes;
  const auto texts = [](const nlohmann::json& sent) {
    std::vector<std::string> found;
    for (const auto& line : sent["lines"]) found.push_back(line["text"]);
    return found;
  };
  log.cycleBegins(1);
  log.entryBegins(1, 23);
  log.entryChanged(1, "ATTACK WHO?");
  nlohmann::json sent = changes.next(log.lines());
  EXPECT_EQ(texts(sent), (std::vector<std::string>{"CYCLE 1", "ATTACK WHO?"}));
  EXPECT_EQ(sent["lines"][1]["open"], true);
  EXPECT_EQ(texts(changes.next(log.lines())), (std::vector<std::string>{"ATTACK WHO?"}));

  log.entryChanged(1, "ATTACK WHO? 22");
  log.entryEnds(1, "ATTACK WHO? 22");
  log.entryBegins(2, 24);
  log.entryChanged(2, "X");
  sent = changes.next(log.lines());
  EXPECT_EQ(texts(sent), (std::vector<std::string>{"ATTACK WHO? 22", "X"}));
  EXPECT_EQ(sent["lines"][0]["open"], false);
  EXPECT_TRUE(changes.next(log.lines())["lines"].size() == 1);  // the open one only

  const std::uint64_t dropped = log.lines().back().serial;
  log.entryEnds(2, "");  // ended empty: left out of the log
  sent = changes.next(log.lines());
  EXPECT_TRUE(sent["lines"].empty());
  EXPECT_EQ(sent["removed"], (nlohmann::json{dropped}));
  EXPECT_TRUE(changes.next(log.lines())["removed"].empty());

  for (int cycle = 2; cycle <= 10; ++cycle) log.cycleBegins(cycle);
  EXPECT_EQ(texts(changes.next(log.lines(), 2)), (std::vector<std::string>{"CYCLE 9", "CYCLE 10"}));
  EXPECT_TRUE(changes.next(log.lines(), 2)["lines"].empty());
}

}  // namespace
}  // namespace conquest
