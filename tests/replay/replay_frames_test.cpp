#include "replay/replay_frames.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "replay/replay_seek.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"
#include "support/won_game.hpp"

namespace conquest {
namespace {

using test::wonGame;

// The game of a plain headless run of the first `count` keys: the reference a seek must equal.
struct HeadlessRun {
  explicit HeadlessRun(const std::vector<Key>& keys, std::size_t count)
      : terminal({keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(count)}),
        game(std::make_unique<Game>(terminal)),
        outcome(runGame(*game)) {}
  HeadlessTerminal terminal;
  std::unique_ptr<Game> game;
  Outcome outcome;
};

TEST(ReplayFrames, AnEmptyScriptHasOnePositionTheSeedQuestion) {
  const ReplayFrames frames({});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames.keysTaken(), 0u);
  EXPECT_EQ(frames.position(0), 0u);
  EXPECT_TRUE(frames[0].isPosition());
  EXPECT_EQ(frames[0].cycle, 0);
  EXPECT_FALSE(frames[0].turn);
  EXPECT_EQ(frames.outcome().ending, Ending::keysExhausted);
  for (const std::size_t found :
       {frames.nextPosition(0), frames.nextTurn(0), frames.nextCycle(0), frames.previousPosition(0),
        frames.previousTurn(0), frames.previousCycle(0)}) {
    EXPECT_EQ(found, 0u);
  }
  const ReplaySeek seek({}, frames[0], nullptr);
  EXPECT_EQ(seek.game().screen.picture().pixels().pixels,
            HeadlessRun({}, 0).game->screen.picture().pixels().pixels);
}

TEST(ReplayFrames, AWonGameEndsWithItsClosingPausesAndKeysPastTheEndAreNotTaken) {
  std::vector<Key> keys = wonGame();
  const ReplayFrames frames(keys);
  ASSERT_EQ(frames.outcome().ending, Ending::victory);
  EXPECT_EQ(frames.outcome().winner, Side::commonMarket);
  const std::size_t taken = frames.keysTaken();
  EXPECT_LE(taken, keys.size());
  EXPECT_EQ(frames.position(taken), frames.last());
  // The end: three short pauses of the fast game over the board, then the last position, in the
  // cycle that found the winner and in nobody's turn.
  ASSERT_GE(frames.size(), 4u);
  for (std::size_t i = 1; i <= 3; ++i) {
    const ReplayFrame& pause = frames[frames.last() - 4 + i];
    EXPECT_FALSE(pause.isPosition());
    EXPECT_EQ(pause.steps, fastGame.shortPauseCount);
    EXPECT_EQ(pause.keys, taken);
  }
  EXPECT_FALSE(frames[frames.last()].turn);
  EXPECT_GT(frames[frames.last()].cycle, 1);

  keys.push_back(Key::character('P'));
  keys.push_back(Key::character('x'));
  const ReplayFrames longer(keys);
  EXPECT_EQ(longer.keysTaken(), taken);
  EXPECT_EQ(longer.size(), frames.size());

  const ReplayFrames limited(keys, 2);
  EXPECT_EQ(limited.outcome().ending, Ending::cycleLimit);
  EXPECT_EQ(limited[limited.last()].cycle, 2);
  EXPECT_TRUE(limited[limited.last()].isPosition());
}

// Every seek to a position equals a headless run of that many keys, and every seek to a pause
// has counted exactly the steps of the frames up to it.
TEST(ReplayFrames, SeeksGiveTheHeadlessPictureOfTheirPrefixAndThePausesUpToThem) {
  const std::vector<Key> keys = wonGame();
  const ReplayFrames frames(keys);
  const std::size_t taken = frames.keysTaken();
  for (const std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{3}, taken / 2, taken}) {
    SCOPED_TRACE("position " + std::to_string(k));
    const ReplaySeek seek(keys, frames[frames.position(k)], nullptr);
    const HeadlessRun run(keys, k);
    EXPECT_EQ(seek.game().screen.picture().pixels().pixels,
              run.game->screen.picture().pixels().pixels);
    EXPECT_EQ(seek.game().world.armies(7), run.game->world.armies(7));
    EXPECT_EQ(seek.game().random.state, run.game->random.state);
    EXPECT_EQ(seek.outcome().ending, run.outcome.ending);
  }
  std::uint64_t steps = 0;
  std::size_t checked = 0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    steps += static_cast<std::uint64_t>(frames[f].steps);
    if (frames[f].isPosition() || f % 7 != 0) continue;
    const ReplaySeek seek(keys, frames[f], nullptr);
    EXPECT_EQ(seek.game().screen.pauseSteps(), steps) << "frame " << f;
    ++checked;
  }
  EXPECT_GT(checked, 10u);
}

TEST(ReplayFrames, TurnsAndCyclesBeginWhereTheirFirstFrameIsAndStepBothWays) {
  const ReplayFrames frames(wonGame());
  // Forward from the start, turn by turn: each step lands on the first frame of a new turn.
  std::vector<std::size_t> turnStarts{0};
  for (std::size_t f = frames.nextTurn(0); f != frames.last(); f = frames.nextTurn(f)) {
    ASSERT_GT(f, turnStarts.back());
    const bool newTurn =
        frames[f].cycle != frames[f - 1].cycle || frames[f].turn != frames[f - 1].turn;
    EXPECT_TRUE(newTurn) << "frame " << f;
    turnStarts.push_back(f);
  }
  // Cycle 1 begins with the human's turn, whose first frame is its placement's key wait; the
  // powers' turns take no key, only pauses.
  ASSERT_GE(turnStarts.size(), 5u);
  EXPECT_EQ(frames[turnStarts[1]].cycle, 1);
  EXPECT_EQ(frames[turnStarts[1]].turn, Side::human);
  EXPECT_TRUE(frames[turnStarts[1]].isPosition());
  EXPECT_EQ(frames[turnStarts[2]].turn, Side::sovietBlock);
  EXPECT_FALSE(frames[turnStarts[2]].isPosition());
  EXPECT_EQ(frames[turnStarts[3]].turn, Side::commonMarket);
  EXPECT_EQ(frames[turnStarts[4]].cycle, 2);
  // Back: from a turn's first frame to the turn before; from inside a turn to its own start.
  for (std::size_t i = 1; i < turnStarts.size(); ++i) {
    EXPECT_EQ(frames.previousTurn(turnStarts[i]), turnStarts[i - 1]);
    if (turnStarts[i] > turnStarts[i - 1] + 1) {
      EXPECT_EQ(frames.previousTurn(turnStarts[i] - 1), turnStarts[i - 1]);
    }
  }
  // A cycle step goes over the three turns of a cycle.
  EXPECT_EQ(frames.nextCycle(0), turnStarts[1]);
  EXPECT_EQ(frames.nextCycle(turnStarts[1]), turnStarts[4]);
  EXPECT_EQ(frames.nextCycle(turnStarts[2]), turnStarts[4]);
  EXPECT_EQ(frames.previousCycle(turnStarts[4]), turnStarts[1]);
  EXPECT_EQ(frames.previousCycle(turnStarts[1]), 0u);
  EXPECT_EQ(frames.nextCycle(frames.last()), frames.last());
  // Key steps go from position to position.
  EXPECT_EQ(frames.nextPosition(frames.position(5)), frames.position(6));
  EXPECT_EQ(frames.previousPosition(frames.position(6)), frames.position(5));
  EXPECT_EQ(frames.previousPosition(turnStarts[2]), frames.previousPosition(turnStarts[2] + 1));
}

}  // namespace
}  // namespace conquest

namespace conquest {
namespace {

// The plain form of the frames, the reference for the compact one: every frame noted whole, as a
// terminal and an observer of the game hear it.
class PlainFrames final : public Terminal, public Observer {
 public:
  explicit PlainFrames(const std::vector<Key>& keys) : keys_(keys) {
    const auto game = std::make_unique<Game>(*this, this);
    if (runGame(*game).ending != Ending::keysExhausted) note(0);
  }
  void present(const Picture&) override {}
  Key waitKey() override {
    note(0);
    if (taken_ == keys_.size()) throw StopRequest{StopReason::keysExhausted};
    pauses_ = 0;
    return keys_[taken_++];
  }
  void pause(int steps) override {
    if (steps > 0) note(steps);
  }
  void cycleBegins(int cycle) override {
    cycle_ = cycle;
    turn_.reset();
  }
  void turnBegins(Side side) override { turn_ = side; }

  std::vector<ReplayFrame> frames;

 private:
  void note(int steps) {
    frames.push_back({taken_, steps == 0 ? 0 : ++pauses_, steps, cycle_, turn_});
  }
  const std::vector<Key>& keys_;
  std::size_t taken_ = 0, pauses_ = 0;
  int cycle_ = 0;
  std::optional<Side> turn_;
};

TEST(ReplayFrames, TheCompactFramesAreThePlainOnesAndStepAsTheyDo) {
  std::vector<Key> keys = wonGame();
  const std::vector<Key> refused = parseKeyScript("RRRRRRRRRRRRRRRRRRRRRRRR");
  for (const std::vector<Key>& script :
       {keys,
        std::vector<Key>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2)),
        refused}) {
    const PlainFrames plain(script);
    const ReplayFrames frames(script);
    const std::vector<ReplayFrame>& all = plain.frames;
    ASSERT_EQ(frames.size(), all.size());
    const auto begins = [&](std::size_t f, bool cycle) {
      return f == 0 || all[f].cycle != all[f - 1].cycle ||
             (!cycle && all[f].turn != all[f - 1].turn);
    };
    const auto next = [&](std::size_t f, auto is) {
      for (std::size_t at = f + 1; at < all.size(); ++at) {
        if (is(at)) return at;
      }
      return all.size() - 1;
    };
    const auto previous = [&](std::size_t f, auto is) {
      for (std::size_t at = f; at-- > 0;) {
        if (is(at)) return at;
      }
      return std::size_t{0};
    };
    const auto position = [&](std::size_t at) { return all[at].isPosition(); };
    const auto turn = [&](std::size_t at) { return begins(at, false); };
    const auto cycle = [&](std::size_t at) { return begins(at, true); };
    for (std::size_t f = 0; f < all.size(); ++f) {
      const ReplayFrame frame = frames[f];
      ASSERT_EQ(frame.keys, all[f].keys) << f;
      ASSERT_EQ(frame.pause, all[f].pause) << f;
      ASSERT_EQ(frame.steps, all[f].steps) << f;
      ASSERT_EQ(frame.cycle, all[f].cycle) << f;
      ASSERT_EQ(frame.turn, all[f].turn) << f;
      ASSERT_EQ(frames.nextPosition(f), next(f, position)) << f;
      ASSERT_EQ(frames.previousPosition(f), previous(f, position)) << f;
      ASSERT_EQ(frames.nextTurn(f), next(f, turn)) << f;
      ASSERT_EQ(frames.previousTurn(f), previous(f, turn)) << f;
      ASSERT_EQ(frames.nextCycle(f), next(f, cycle)) << f;
      ASSERT_EQ(frames.previousCycle(f), previous(f, cycle)) << f;
    }
    // A few bytes a frame.
    EXPECT_LE(frames.bytes(), 8 * all.size() + 1024);
  }
}

}  // namespace
}  // namespace conquest
