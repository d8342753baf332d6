// The seed dialogue of the start-up: what the typed number puts into the generator's state, and
// the cursor while it is typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "play/play.hpp"
#include "screen/screen.hpp"
#include "support/recording_terminal.hpp"

namespace conquest {
namespace {

using test::cellIs;
using test::RecordingTerminal;
using test::rowText;
using test::WaitSnapshot;

struct SeedCase {
  const char* typed;
  std::uint32_t state;
};

TEST(SeedDialogue, PutsTheBitsOfTheNumberIntoTheState) {
  const SeedCase cases[] = {
      {"0", 0u},
      {"", 0u},
      {"1", 1065353216u},
      {"-1", 3212836864u},
      {"-0", 2147483648u},
      {"-1E-50", 2147483648u},
      {"SEED", 0u},
      {"1E39", 0u},
      {"2.5", 0x40200000u},
  };
  for (const SeedCase& c : cases) {
    RecordingTerminal terminal;
    terminal.type(std::string(c.typed) + "\n");
    ScreenServices screen{terminal};
    RandomGenerator random;
    random.state = 12345;
    screen.clearScreen();
    seedDialogue(screen, random);
    EXPECT_EQ(random.state, c.state) << "typed \"" << c.typed << "\"";
    const std::string typed(c.typed);
    EXPECT_EQ(rowText(screen.picture(), 2, 1, 20 + static_cast<int>(typed.size())),
              "Random Number Seed? " + typed);
    // No line end follows: the cursor stays behind the typed text.
    EXPECT_EQ(screen.row(), 2);
    EXPECT_EQ(screen.column(), 21 + static_cast<int>(typed.size()));
    EXPECT_EQ(screen.picture().mode(), DisplayMode::text);
  }
}

TEST(SeedDialogue, ShowsThePlatformCursorWhileTyping) {
  RecordingTerminal terminal("4\n");
  ScreenServices screen{terminal};
  RandomGenerator random;
  screen.clearScreen();
  seedDialogue(screen, random);
  ASSERT_EQ(terminal.waits.size(), 2u);
  for (const WaitSnapshot& wait : terminal.waits) {
    EXPECT_TRUE(wait.textCursorVisible);
    EXPECT_TRUE(cellIs(wait.cursorCell, background));  // no inverted cell
  }
  EXPECT_EQ(terminal.waits[0].column, 21);
  EXPECT_FALSE(screen.picture().textCursorVisible());
}

}  // namespace
}  // namespace conquest
