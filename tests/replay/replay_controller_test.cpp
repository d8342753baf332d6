#include "replay/replay_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdl/replay_panel.hpp"
#include "session/key_script.hpp"
#include "support/won_game.hpp"
#include "view/key_words.hpp"

namespace conquest {
namespace {

using test::wonGame;

TEST(ReplayCommands, TheViewersKeysAndNoOthers) {
  // Several keys may share a command, as the down arrow and page down do, and c works in both
  // cases. The last four rows are keys that must give no command.
  const std::vector<std::pair<Key, std::optional<ReplayCommand>>> table{
      {Key::character(' '), ReplayCommand::playOrPause},
      {Key::scanCode(scancode::right), ReplayCommand::nextTurn},
      {Key::scanCode(scancode::left), ReplayCommand::previousTurn},
      {Key::scanCode(scancode::down), ReplayCommand::nextCycle},
      {Key::scanCode(scancode::pageDown), ReplayCommand::nextCycle},
      {Key::scanCode(scancode::up), ReplayCommand::previousCycle},
      {Key::scanCode(scancode::pageUp), ReplayCommand::previousCycle},
      {Key::character('.'), ReplayCommand::nextKey},
      {Key::character(','), ReplayCommand::previousKey},
      {Key::scanCode(scancode::home), ReplayCommand::start},
      {Key::scanCode(scancode::end), ReplayCommand::end},
      {Key::character('1'), ReplayCommand::asPlayed},
      {Key::character('4'), ReplayCommand::atOnce},
      {Key::character('+'), ReplayCommand::faster},
      {Key::character('-'), ReplayCommand::slower},
      {Key::character('c'), ReplayCommand::continueHere},
      {Key::character('C'), ReplayCommand::continueHere},
      {Key::character('Q'), ReplayCommand::leave},
      {Key::character(static_cast<char>(keys::escape)), ReplayCommand::leave},
      {Key::character('A'), std::nullopt},
      {Key::character(static_cast<char>(keys::enter)), std::nullopt},
      {Key::character('5'), std::nullopt},
      {Key::scanCode(scancode::f1), std::nullopt},
  };
  // The casts print the code and the scan code as numbers; a character type would be printed as a
  // raw character.
  for (const auto& [key, command] : table) {
    EXPECT_EQ(replayCommandFor(key), command) << int(key.code) << "/" << int(key.scan);
  }
}

// Played, each frame stays for its time: a key's wait the key time, a pause its steps; the
// clock passing several frames at once lands on the one due, and the end stops the play.
TEST(ReplayController, PlaysEachFrameForItsTimeAtEachSpeedAndStopsAtTheEnd) {
  for (const auto& [choice, speed] : {std::pair{ReplayCommand::asPlayed, ReplaySpeed::asPlayed},
                                      std::pair{ReplayCommand::times16, ReplaySpeed::times16}}) {
    ReplayController replay(wonGame());
    const ReplayFrames& frames = replay.frames();
    replay.apply(choice, 0);
    EXPECT_EQ(replay.speed(), speed);
    replay.apply(ReplayCommand::playOrPause, 0);
    ASSERT_TRUE(replay.playing());
    // The reference: the frame due at a time is the last one begun by then.
    std::vector<double> starts{0};
    for (std::size_t f = 0; f + 1 < frames.size(); ++f) {
      starts.push_back(starts.back() + frameMilliseconds(frames[f], speed));
    }
    const auto dueAt = [&](double time) {
      return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), time) -
                                      starts.begin() - 1);
    };
    for (const std::size_t target : {std::size_t{1}, std::size_t{2}, frames.position(40),
                                     frames.position(100), frames.last() - 2}) {
      for (const double time : {starts[target] - 0.5, starts[target]}) {
        replay.advance(time);
        EXPECT_EQ(replay.frame(), dueAt(time)) << "at " << time;
      }
    }
    EXPECT_EQ(replay.playing(), replay.frame() != frames.last());
    replay.advance(1e12);
    EXPECT_EQ(replay.frame(), frames.last());
    EXPECT_FALSE(replay.playing());
    EXPECT_FALSE(replay.nextDue());
    // Played again from the end, it starts from the start.
    replay.apply(ReplayCommand::playOrPause, 2e12);
    EXPECT_TRUE(replay.playing());
    EXPECT_EQ(replay.frame(), 0u);
  }
}

// "At once" waits for nothing: the first advance, at the very time play began, shows the end.
TEST(ReplayController, AtOnceIsAtTheEndByTheFirstAdvance) {
  ReplayController replay(wonGame());
  replay.apply(ReplayCommand::nextCycle, 5);
  replay.apply(ReplayCommand::atOnce, 5);
  replay.apply(ReplayCommand::playOrPause, 5);
  ASSERT_EQ(replay.nextDue(), 5.0);
  EXPECT_TRUE(replay.advance(5));
  EXPECT_EQ(replay.frame(), replay.frames().last());
  EXPECT_FALSE(replay.playing());
}

// The step names the key the frame follows and says whether the game took it: "a" at the menu
// and a Backspace on an empty line change nothing.
TEST(ReplayController, TheStepNamesItsKeyAndWhetherTheGameTookIt) {
  const std::vector<Key> keys = wonGame();
  ReplayController probe(keys);
  // The first key typed at the menu, and the answer typed at the placement before it.
  std::size_t menu = 0;
  for (std::size_t k = 1; k <= probe.frames().keysTaken() && menu == 0; ++k) {
    probe.seek(probe.frames().position(k), 0);
    if (probe.game().screen.picture().row(24).starts_with("ATTACK, PASS, MOVE OR REFRESH"))
      menu = k;
  }
  ASSERT_GT(menu, 0u);
  // The same game with "a" at the menu, and a Backspace on the empty line of the seed question.
  std::vector<Key> edited(keys.begin(), keys.end());
  edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(menu), Key::character('a'));
  edited.insert(edited.begin(), Key::character(static_cast<char>(keys::backspace)));
  ReplayController replay(edited);
  EXPECT_EQ(replayStepText(replay), "");
  replay.apply(ReplayCommand::nextKey, 0);
  EXPECT_EQ(replayStepText(replay), "key 1 was Backspace, ignored by the game: nothing changed");
  replay.apply(ReplayCommand::nextKey, 0);
  EXPECT_EQ(replayStepText(replay), "key 2 was " + keyWords(keys[0]) + ", taken");
  replay.seek(replay.frames().position(menu + 2), 0);
  EXPECT_EQ(replayStepText(replay),
            "key " + std::to_string(menu + 2) + " was \"a\", ignored by the game: nothing changed");
  EXPECT_EQ(describeReplay(replay).step, replayStepText(replay));
  replay.apply(ReplayCommand::end, 0);
  EXPECT_NE(replayStepText(replay).find(", taken"), std::string::npos);
  // The game is the same with the two keys that changed nothing.
  EXPECT_EQ(replay.frames().outcome().winner, probe.frames().outcome().winner);
  EXPECT_EQ(replay.frames().keysTaken(), probe.frames().keysTaken() + 2);
}

TEST(ReplayController, FrameTimesAreTheKeyTimeAndThePausesScaled) {
  const ReplayFrame wait{3, 0, 0, 1, Side::human};
  const ReplayFrame pause{3, 2, 400, 1, Side::sovietBlock};
  EXPECT_EQ(frameMilliseconds(wait, ReplaySpeed::asPlayed), replayKeyMilliseconds);
  EXPECT_EQ(frameMilliseconds(wait, ReplaySpeed::times4), replayKeyMilliseconds / 4);
  EXPECT_EQ(frameMilliseconds(wait, ReplaySpeed::atOnce), 0);
  EXPECT_EQ(frameMilliseconds(pause, ReplaySpeed::asPlayed), 400);
  EXPECT_EQ(frameMilliseconds(pause, ReplaySpeed::times4), 100);
  EXPECT_EQ(frameMilliseconds(pause, ReplaySpeed::times16), 25);
  EXPECT_EQ(frameMilliseconds(pause, ReplaySpeed::atOnce), 0);
}

TEST(ReplayController, StepsSpeedsAndTheKeysToContinueWith) {
  const std::vector<Key> keys = wonGame();
  ReplayController replay(keys);
  const ReplayFrames& frames = replay.frames();
  replay.apply(ReplayCommand::nextCycle, 0);
  EXPECT_EQ(replay.frame(), frames.nextCycle(0));
  replay.apply(ReplayCommand::nextTurn, 0);
  // Cycle 1 opens with the human's turn, so one turn further is the Soviet block's, which has
  // pauses and no key waits.
  const std::size_t soviet = frames.nextTurn(frames.nextCycle(0));
  EXPECT_EQ(replay.frame(), soviet);
  // Continued from inside a computer's turn, the game goes on from the key before it.
  EXPECT_EQ(replay.keysToContinueWith(),
            std::vector<Key>(keys.begin(),
                             keys.begin() + static_cast<std::ptrdiff_t>(replay.current().keys)));
  // From a pause, a step back by key goes to an earlier frame where the game waits for a key, not
  // just to the frame before.
  replay.apply(ReplayCommand::previousKey, 0);
  EXPECT_TRUE(replay.current().isPosition());
  EXPECT_LT(replay.frame(), soviet);
  replay.apply(ReplayCommand::end, 0);
  EXPECT_EQ(replay.frame(), frames.last());
  EXPECT_EQ(replay.keysToContinueWith().size(), frames.keysTaken());
  // Both commands only report how the viewer is to be left. The controller stays usable, as the
  // step to the start below shows.
  EXPECT_EQ(replay.apply(ReplayCommand::continueHere, 0), ReplayController::Exit::continueHere);
  EXPECT_EQ(replay.apply(ReplayCommand::leave, 0), ReplayController::Exit::leave);
  replay.apply(ReplayCommand::start, 0);
  EXPECT_EQ(replay.frame(), 0u);
  // At the start no key has been taken, so a game continued from there begins with an empty
  // script.
  EXPECT_TRUE(replay.keysToContinueWith().empty());

  replay.apply(ReplayCommand::slower, 0);
  EXPECT_EQ(replay.speed(), ReplaySpeed::asPlayed);
  // The speeds go up one at a time. The second atOnce checks that faster at the top stays there
  // and does not wrap round to the slowest.
  for (const ReplaySpeed next :
       {ReplaySpeed::times4, ReplaySpeed::times16, ReplaySpeed::atOnce, ReplaySpeed::atOnce}) {
    replay.apply(ReplayCommand::faster, 0);
    EXPECT_EQ(replay.speed(), next);
  }
}

// The panel says where the replay is, and every key it shows is a key of the viewer.
TEST(ReplayPanel, SaysWhereTheReplayIsAndShowsTheViewersKeys) {
  ReplayController replay(wonGame());
  const std::string taken = std::to_string(replay.frames().keysTaken());
  EXPECT_EQ(replayWhereText(replay), "the start-up");
  EXPECT_EQ(replayKeyText(replay), "key 0 of " + taken);
  replay.apply(ReplayCommand::nextCycle, 0);
  EXPECT_EQ(replayWhereText(replay), "cycle 1, YOUR TURN");
  replay.apply(ReplayCommand::nextTurn, 0);
  EXPECT_EQ(replayWhereText(replay), "cycle 1, SOVIET BLOCK");
  EXPECT_NE(replayKeyText(replay).find("(a pause)"), std::string::npos);
  replay.apply(ReplayCommand::end, 0);
  EXPECT_EQ(replayKeyText(replay),
            "key " + taken + " of " + taken + ": " + winnerText(Side::commonMarket));

  // At the start-up size and in a small window's 25 columns (the keys' rows wrapped, each key
  // with its words whole; only trailing blanks may fall past the last cell).
  for (const PanelView cells : {PanelView{40, 34, 0}, PanelView{25, 30, 0}}) {
    const PanelPage page = composeReplayPanel(replay, cells);
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(cells.rows));
    int keysShown = 0;
    for (const PanelRow& row : page.rows) {
      std::string text;
      for (const PanelSpan& span : row.spans) {
        text += span.marker ? "@" : span.text;
        if (!span.key) continue;
        ++keysShown;
        EXPECT_TRUE(replayCommandFor(*span.key)) << span.text;
      }
      EXPECT_LE(static_cast<int>(text.find_last_not_of(' ') + 1), cells.columns) << text;
    }
    EXPECT_GE(keysShown, 17) << cells.columns;
  }
  // The log up to the end: its last message is the one the last cycle erased before the winner.
  EXPECT_FALSE(replay.log().lines().empty());
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

// A script of one refused key after another: the viewer at its end keeps the last messages up to
// there, never one for each key, and the last of them is the last message shown.
TEST(ReplayController, KeepsTheLastMessagesUpToThereAndNotOneForEachKey) {
  const std::vector<Key> keys = parseKeyScript("0\nF 1,4\n" + std::string(5000, 'R'));
  ReplayController replay(keys);
  replay.apply(ReplayCommand::end, 0);
  const std::vector<LogLine>& lines = replay.log().lines();
  EXPECT_GE(lines.size(), replayLogLines);
  EXPECT_LE(lines.size(), 2 * replayLogLines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "ATTACK, PASS, MOVE OR REFRESH");
  // The same point replayed with the whole log ends with the same lines.
  MessageLog whole;
  const ReplaySeek seek(keys, replay.current(), &whole);
  ASSERT_GT(whole.lines().size(), 4000u);
  for (std::size_t i = 1; i <= lines.size(); ++i) {
    EXPECT_EQ(lines[lines.size() - i].text, whole.lines()[whole.lines().size() - i].text);
  }
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

// A game whose human holds no country by cycle 17 (random play's seed 3646), the two powers then
// playing on to the cycle limit: continuing from its end would replay every cycle from the last
// key at play speed, so the viewer refuses it there; from the last key's cycle it continues.
TEST(ReplayController, RefusesToContinueWholeCyclesPastTheLastKey) {
  std::vector<Key> keys;
  std::string error;
  ASSERT_TRUE(loadKeyScript(CONQUEST_TEST_DATA "/replay/human_out_stalemate.keys", keys, error))
      << error;
  ReplayController replay(keys, 60);
  replay.apply(ReplayCommand::end, 0);
  EXPECT_EQ(replay.frames().outcome().ending, Ending::cycleLimit);
  EXPECT_EQ(replay.current().cycle, 60);
  EXPECT_EQ(replay.current().keys, keys.size());
  const int last = replay.lastKeyCycle();
  EXPECT_GE(last, 1);
  EXPECT_LT(last, 30);
  EXPECT_FALSE(replay.canContinueHere());
  EXPECT_EQ(replay.apply(ReplayCommand::continueHere, 0), ReplayController::Exit::none);
  // Back to the cycle after the last key's, and to the last key itself: both continue.
  while (replay.current().cycle > last + 1) replay.apply(ReplayCommand::previousCycle, 0);
  EXPECT_TRUE(replay.canContinueHere());
  replay.seek(replay.frames().position(keys.size() - 1), 0);
  EXPECT_EQ(replay.current().cycle, last);
  EXPECT_EQ(replay.apply(ReplayCommand::continueHere, 0), ReplayController::Exit::continueHere);
}

}  // namespace
}  // namespace conquest
