#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "robustness/checking_terminal.hpp"
#include "robustness/screen_reading.hpp"
#include "world/world.hpp"

namespace conquest::robustness {
namespace {

// Refused lines of every kind, hundreds of them at one prompt: full line buffers, wrapping and
// scrolling echoes, erasing, and enough drawing to refill the picture's record many times. The
// game keeps its state and its screen rules, and asks again each time.
TEST(Torture, HundredsOfRefusedLinesAtTheReinforcementPrompt) {
  std::string script = "1\nF \n";
  const std::vector<std::string> refused = {std::string(300, '7'),
                                            "44,1",
                                            "-1,1",
                                            "43.5,1",
                                            "1E39,1",
                                            "0,1",
                                            "",
                                            "X,5",
                                            "1E30,1",
                                            std::string(200, ' ') + "99,1",
                                            ",,,",
                                            "+-1",
                                            ".5.5,3"};
  for (int i = 0; i < 600; ++i) {
    script += refused[static_cast<std::size_t>(i) % refused.size()];
    if (i % 7 == 0) script += "12345\x1b";  // typed, then wiped out with Escape
    if (i % 5 == 0) script += "9\b";        // typed, then erased
    script += "\n";
  }
  std::vector<Key> keys = typed(script);
  for (int i = 0; i < 500; ++i) keys.push_back(Key::scanCode(scancode::left));  // on an empty line

  ResumeTerminal terminal(keys);
  const auto game = std::make_unique<Game>(terminal);
  terminal.watch(*game);
  try {
    const Outcome outcome = runGame(*game);
    EXPECT_EQ(outcome.ending, Ending::keysExhausted);
  } catch (const InvariantFailure& failure) {
    FAIL() << failure.what;
  }
  EXPECT_EQ(terminal.keys().size(), keys.size());

  // Nothing was placed: the pool is whole and the countries hold their opening armies.
  const float pool = game->reinforcementPool;
  EXPECT_GE(pool, 2);
  float total = 0;
  for (int country = 1; country <= countryCount; ++country) total += game->world.armies(country);
  EXPECT_GE(total, 2 * countryCount);
  EXPECT_LE(total, 5 * countryCount);
  EXPECT_NE(rowText(game->screen.picture(), 23).find("ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? "),
            std::string::npos);
}

}  // namespace
}  // namespace conquest::robustness
