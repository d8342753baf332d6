#include "session/key_watcher.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "screen/screen.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

// A terminal that takes a pause's picture and steps in the one call, and records each.
class OneCallTerminal final : public test::ScriptedTerminal {
 public:
  void presentThenPause(const Picture& picture, int steps) override {
    calls.push_back({&picture, steps});
  }
  struct Call {
    const Picture* picture;
    int steps;
  };
  std::vector<Call> calls;
};

TEST(KeyWatcher, PassesKeysPresentsAndPausesThroughAndTellsEachKey) {
  // A terminal with only present and pause gets both, in that order, for every pause.
  test::ScriptedTerminal plain("k");
  KeyWatcher watcher(plain);
  std::vector<Key> seen;
  watcher.watch([&](Key key) { seen.push_back(key); });
  ScreenServices screen(watcher);
  screen.pause(7);
  screen.pause(-3);
  EXPECT_EQ(plain.presents, 2);
  EXPECT_EQ(plain.pausedSteps, 7);
  EXPECT_EQ(screen.waitKey().view(), "k");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 'k');

  // One that takes both at once gets each pause as one call, the steps held at 0 from below.
  OneCallTerminal oneCall;
  KeyWatcher passing(oneCall);
  ScreenServices counted(passing);
  counted.pause(5);
  counted.pause(-2);
  ASSERT_EQ(oneCall.calls.size(), 2u);
  EXPECT_EQ(oneCall.calls[0].picture, &counted.picture());
  EXPECT_EQ(oneCall.calls[0].steps, 5);
  EXPECT_EQ(oneCall.calls[1].steps, 0);
  EXPECT_EQ(oneCall.presents, 0);
  EXPECT_EQ(oneCall.pausedSteps, 0);
  EXPECT_EQ(counted.pauseSteps(), 5u);
}

}  // namespace
}  // namespace conquest
