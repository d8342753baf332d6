/*
 * Plays a parsed script through a terminal that hands out its keys until a StopRequest ends the
 * run, then loads scripts from disk, where a failure comes back as false plus an error text.
 */
#include "session/headless_terminal.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/key_script.hpp"

namespace conquest {
namespace {

TEST(HeadlessTerminal, HandsOverTheScriptInOrderThenStopsTheRun) {
  HeadlessTerminal terminal(parseKeyScript("a{up}\n"));
  EXPECT_EQ(terminal.waitKey(), Key::character('a'));
  EXPECT_EQ(terminal.waitKey(), Key::scanCode(72));
  terminal.pause(4000);  // takes no time and uses no key
  // The script holds three keys, a, up and Enter; two are taken, so the pause must leave one.
  EXPECT_EQ(terminal.keysLeft(), 1u);
  EXPECT_EQ(terminal.waitKey(), Key::character(13));
  try {
    terminal.waitKey();
    FAIL() << "a key came from nowhere";
  } catch (const StopRequest& stop) {
    EXPECT_EQ(stop.reason, StopReason::keysExhausted);
  }
}

TEST(LoadKeyScript, NamesTheFileAndTheProblem) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes that run at the same time from sharing a file in the
  // common temporary folder.
  const std::string good = (dir / ("conquest-load-good-" + std::to_string(::getpid()))).string();
  const std::string bad = (dir / ("conquest-load-bad-" + std::to_string(::getpid()))).string();
  // The unnamed stream is closed at the end of its statement, so the bytes are on disk before the
  // load.
  std::ofstream(good, std::ios::binary) << "12\r\n{f1}";
  std::ofstream(bad, std::ios::binary) << "12\r\n{f0}";

  std::vector<Key> keys;
  std::string error;
  ASSERT_TRUE(loadKeyScript(good, keys, error)) << error;
  EXPECT_EQ(keys, (std::vector<Key>{Key::character('1'), Key::character('2'), Key::character(13),
                                    Key::scanCode(59)}));

  EXPECT_FALSE(loadKeyScript(bad, keys, error));
  // Bytes count from 1 and CR LF counts as two: 1, 2, CR, LF, so the brace is byte 5.
  EXPECT_EQ(error, "key script '" + bad + "', byte 5: unknown key {f0}");

  EXPECT_FALSE(loadKeyScript(good + ".missing", keys, error));
  EXPECT_EQ(error, "cannot read key script '" + good + ".missing': No such file or directory");

  EXPECT_FALSE(loadKeyScript(dir.string(), keys, error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;

  std::filesystem::remove(good);
  std::filesystem::remove(bad);
}

}  // namespace
}  // namespace conquest
