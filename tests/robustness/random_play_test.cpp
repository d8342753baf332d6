/*
 * Plays games with a seeded random player and checks that the state stays sound, that each side
 * wins some of them, and that a game can be repeated from its keys alone. playRandomGame supplies
 * the keys and a hash of the state; replay feeds keys back through a ResumeTerminal and collects
 * the same facts for comparison. One test then holds the headless program's files against such a
 * replay, and another cuts the keys short.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/png_writer.hpp"
#include "report/dump.hpp"
#include "robustness/checking_terminal.hpp"
#include "robustness/random_player.hpp"

namespace conquest::robustness {
namespace {

namespace fs = std::filesystem;

// A batch that reaches victories by all three sides; random_play runs longer ones.
constexpr int batchGames = 60;

// The failure added here is not fatal, so the batch goes on to the remaining seeds. The script
// lands in the working directory, named after the seed.
void saveScript(const RandomGame& game) {
  const std::string path = "random-play-" + std::to_string(game.seed) + ".keys";
  std::ofstream(path, std::ios::binary) << keyScriptOf(game.keys);
  ADD_FAILURE() << failureReport(game) << "key script written to " << fs::absolute(path)
                << "; replay with conquest --headless --max-cycles "
                << RandomPlayOptions{}.maxCycles << " --keys " << path;
}

TEST(RandomPlay, GamesKeepEveryInvariantAndEverySideWins) {
  std::array<int, 3> victories{};  // by the stored side codes
  long long keys = 0;
  for (std::uint64_t seed = 1; seed <= batchGames; ++seed) {
    const RandomGame game = playRandomGame(seed);
    keys += static_cast<long long>(game.keys.size());
    if (!game.failure.empty()) saveScript(game);
    // The winner is read only after a victory, because it is optional and other endings can leave
    // it empty.
    if (game.outcome.ending == Ending::victory) ++victories[static_cast<int>(*game.outcome.winner)];
  }
  RecordProperty("keys", std::to_string(keys));
  EXPECT_GT(victories[static_cast<int>(Side::human)], 0);
  EXPECT_GT(victories[static_cast<int>(Side::sovietBlock)], 0);
  EXPECT_GT(victories[static_cast<int>(Side::commonMarket)], 0);
}

TEST(RandomPlay, SamePlayerSeedPlaysTheSameGame) {
  const RandomGame first = playRandomGame(7);
  const RandomGame second = playRandomGame(7);
  EXPECT_EQ(first.keys, second.keys);
  EXPECT_EQ(first.stateHash, second.stateHash);
  EXPECT_EQ(first.cycles, second.cycles);
}

struct Replay {
  Outcome outcome;
  std::string dump;
  std::uint64_t hash = 0;
  std::size_t keysPlayed = 0;
  std::string failure;
  std::unique_ptr<Game> game;
};

// A broken invariant leaves the outcome at its default, while the dump and hash still describe the
// state at the failure. The terminal is local and ends with this call, so the returned game is for
// reading only.
Replay replay(const std::vector<Key>& keys, int maxCycles) {
  ResumeTerminal terminal(keys);
  Replay result;
  result.game = std::make_unique<Game>(terminal);
  terminal.watch(*result.game);
  try {
    result.outcome = runGame(*result.game, maxCycles);
  } catch (const InvariantFailure& failure) {
    result.failure = failure.what;
  }
  result.dump = formatDump(*result.game, result.outcome);
  result.hash = stateHash(*result.game);
  // Counts the keys handed over, not the script's length: the request that finds the script used
  // up throws before anything is recorded.
  result.keysPlayed = terminal.keys().size();
  return result;
}

// Binary mode keeps the bytes as written, which the PNG comparison needs. A file that cannot be
// opened gives empty text.
std::string fileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The script of a random game, replayed by the headless program, ends in the same state: the
// same dump and the same screenshot as the game played in-process. A failing game's script
// therefore shows the failure when replayed.
TEST(RandomPlay, KeyScriptsReplayInTheHeadlessProgram) {
  const fs::path dir =
      fs::temp_directory_path() / ("conquest-replay-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const int maxCycles = RandomPlayOptions{}.maxCycles;
  for (std::uint64_t seed : {2u, 5u, 11u}) {
    SCOPED_TRACE("player seed " + std::to_string(seed));
    const RandomGame game = playRandomGame(seed);
    ASSERT_TRUE(game.failure.empty()) << failureReport(game);

    // Replayed in-process first, because this run supplies the dump and the picture that the
    // program's files are compared with.
    const Replay again = replay(game.keys, maxCycles);
    EXPECT_EQ(again.hash, game.stateHash);
    EXPECT_EQ(again.outcome.ending, game.outcome.ending);

    const fs::path keys = dir / "game.keys";
    const fs::path dump = dir / "dump.json";
    const fs::path shot = dir / "screen.png";
    const fs::path expectedShot = dir / "expected.png";
    // The temporary stream closes at the end of the statement, so the script is complete before
    // the program reads it.
    std::ofstream(keys, std::ios::binary) << keyScriptOf(game.keys);
    const std::string command = std::string("'") + CONQUEST_BINARY + "' --headless --max-cycles " +
                                std::to_string(maxCycles) + " --keys '" + keys.string() +
                                "' --dump '" + dump.string() + "' --screenshot '" + shot.string() +
                                "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(fileBytes(dump), again.dump);
    std::string error;
    ASSERT_TRUE(writePng(expectedShot.string(), again.game->screen.picture(), error)) << error;
    EXPECT_EQ(fileBytes(shot), fileBytes(expectedShot));
  }
  fs::remove_all(dir);
}

// Wherever the keys run out, the run stops there: the game asks for exactly one key more than
// the script holds and ends as keys exhausted, with every invariant kept.
TEST(RandomPlay, ARunStopsWhereverItsKeysRunOut) {
  const RandomGame game = playRandomGame(13);
  ASSERT_TRUE(game.failure.empty()) << failureReport(game);
  ASSERT_GT(game.keys.size(), 50u);
  // The step keeps the number of replays at 40 or fewer: 400 keys give a step of 11 and cuts at 0,
  // 11, 22 and so on to 396, which is 37 runs. The first cut is an empty script; the full one is
  // not tried.
  for (std::size_t cut = 0; cut < game.keys.size(); cut += 1 + game.keys.size() / 40) {
    SCOPED_TRACE("keys cut after " + std::to_string(cut));
    const std::vector<Key> keys(game.keys.begin(),
                                game.keys.begin() + static_cast<std::ptrdiff_t>(cut));
    const Replay stopped = replay(keys, RandomPlayOptions{}.maxCycles);
    EXPECT_EQ(stopped.failure, "");
    EXPECT_EQ(stopped.outcome.ending, Ending::keysExhausted);
    EXPECT_EQ(stopped.keysPlayed, cut);
  }
}

}  // namespace
}  // namespace conquest::robustness
