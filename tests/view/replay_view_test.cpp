#include "view/replay_view.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "session/key_script.hpp"
#include "support/won_game.hpp"

namespace conquest {
namespace {

using test::wonGame;

// Every control is one of the viewer's keys, each for a command of its own; the speed chosen is
// the one pressed, and Space says what it does next.
TEST(ReplayView, ControlsAreTheViewersKeys) {
  ReplayController replay(wonGame());
  std::set<ReplayCommand> commands;
  for (const ReplayControl& control : describeReplay(replay).controls) {
    const std::optional<ReplayCommand> command = replayCommandFor(control.key);
    ASSERT_TRUE(command) << control.label;
    EXPECT_TRUE(commands.insert(*command).second) << control.label;
  }
  EXPECT_EQ(commands.size(), 15u);

  replay.apply(ReplayCommand::times16, 0);
  replay.apply(ReplayCommand::playOrPause, 0);
  const ReplayView view = describeReplay(replay);
  for (const ReplayControl& control : view.controls) {
    if (control.group == ReplayControl::Group::speed) {
      EXPECT_EQ(control.pressed, control.words == "16x") << control.words;
    } else {
      EXPECT_FALSE(control.pressed) << control.label;
    }
    if (control.label == "Space") {
      EXPECT_EQ(control.words, "pause");
    }
  }
  EXPECT_EQ(view.state, "playing, 16x");
}

// The page keeps the lines it has by their serial numbers: a later frame's log begins with the
// same lines, numbered the same, and the JSON holds only the newest lines asked for.
TEST(ReplayView, LogLinesKeepTheirNumbersAcrossSeeksAndAreCutToTheNewest) {
  ReplayController replay(wonGame());
  replay.apply(ReplayCommand::nextCycle, 0);
  replay.apply(ReplayCommand::nextCycle, 0);
  const std::vector<LogLine> earlier(replay.log().lines().begin(), replay.log().lines().end());
  ASSERT_GT(earlier.size(), 5u);
  replay.apply(ReplayCommand::end, 0);
  const ReplayView view = describeReplay(replay);
  ASSERT_GT(view.log.size(), earlier.size());
  for (std::size_t n = 0; n < earlier.size(); ++n) {
    if (earlier[n].open) continue;  // still being written at the earlier frame
    EXPECT_EQ(view.log[n].serial, earlier[n].serial);
    EXPECT_EQ(view.log[n].text, earlier[n].text);
  }

  const nlohmann::json json = replayViewJson(view, 5);
  ASSERT_EQ(json["log"].size(), 5u);
  EXPECT_TRUE(json["logCut"].get<bool>());
  EXPECT_EQ(json["log"].back()["id"].get<std::uint64_t>(), view.log.back().serial);
  EXPECT_EQ(json["position"], view.where + "; " + view.key + "; " + view.step);
  EXPECT_EQ(json["frame"], json["lastFrame"]);
  EXPECT_FALSE(replayViewJson(view, 100000)["logCut"].get<bool>());
}

}  // namespace
}  // namespace conquest
