#include "session/resume_terminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/key_script.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest {
namespace {

// A record kept in memory, that can be told to fail after some keys.
struct MemoryRecord : KeySink {
  bool write(std::string_view text) override {
    if (writesLeft-- == 0) return false;
    bytes += text;
    return true;
  }
  std::string bytes;
  int writesLeft = -1;  // below 0: never fails
};

struct PacingLog : ResumePacing {
  void resuming(bool running) override { calls.push_back(running); }
  std::vector<bool> calls;
};

TEST(ResumeTerminal, TheScriptComesFirstWithoutPausesThenTheInnerKeysAndAllAreRecorded) {
  test::ScriptedTerminal inner("yz");
  PacingLog pacing;
  ResumeTerminal terminal(inner, parseKeyScript("a{up}"), &pacing);
  MemoryRecord whole;
  MemoryRecord added;
  terminal.addRecord(whole, true);
  terminal.addRecord(added, false);
  EXPECT_EQ(pacing.calls, std::vector<bool>{true});

  terminal.pause(500);  // the replay's pauses take no time
  EXPECT_EQ(inner.pausedSteps, 0);
  EXPECT_EQ(terminal.waitKey(), Key::character('a'));
  EXPECT_EQ(whole.bytes, "a");  // written key by key
  EXPECT_EQ(terminal.waitKey(), Key::scanCode(72));
  EXPECT_EQ(pacing.calls, (std::vector<bool>{true, false}));  // told as the last key goes
  EXPECT_EQ(terminal.scriptedKeysLeft(), 0u);
  terminal.pause(500);
  EXPECT_EQ(inner.pausedSteps, 500);
  EXPECT_EQ(terminal.waitKey(), Key::character('y'));
  EXPECT_EQ(terminal.waitKey(), Key::character('z'));
  EXPECT_THROW(terminal.waitKey(), StopRequest);  // the inner terminal's stop passes through
  EXPECT_EQ(whole.bytes, "a{up}yz");
  EXPECT_EQ(added.bytes, "yz");
}

TEST(ResumeTerminal, ARecordThatFailsIsGivenNoMoreKeysAndTheOthersGoOn) {
  test::ScriptedTerminal inner("bcd");
  ResumeTerminal terminal(inner, {});
  MemoryRecord failing;
  failing.writesLeft = 1;
  MemoryRecord kept;
  terminal.addRecord(failing, true);
  terminal.addRecord(kept, true);
  for (int i = 0; i < 3; ++i) terminal.waitKey();
  EXPECT_EQ(failing.bytes, "b");
  EXPECT_EQ(failing.writesLeft, -1);  // asked once more, for "c", and never again
  EXPECT_EQ(kept.bytes, "bcd");
}

}  // namespace
}  // namespace conquest
