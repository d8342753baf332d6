// The Python module's game machinery without Python: the stepped game against a headless run, its
// refusals and its end, the games on threads, the default policy's games. Built in every build,
// so that the sanitizers' build runs it too.
#include "python/stepped_game.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/composed_game.hpp"
#include "python/batch_play.hpp"
#include "python/policy_game.hpp"
#include "report/dump.hpp"
#include "session/headless_terminal.hpp"
#include "session/key_script.hpp"

namespace conquest {
namespace {

// The dump of a headless run of `script`, as `conquest --headless --keys` writes it.
std::string headlessDump(const std::string& script, int maxCycles = defaultMaxCycles) {
  // This terminal is given no keys: the script goes to the composed game instead, so a run depends
  // on nothing but `script` and `maxCycles`.
  HeadlessTerminal none({});
  ComposedGame composed(none, parseKeyScript(script), Listeners::none);
  const Outcome outcome = composed.run(maxCycles);
  return formatDump(composed.game(), outcome);
}

// The pieces join to exactly `script`, and the cuts fall in awkward places: "1" and "2,3\n" split
// the number 12, so an answer may stop in the middle of an entry and the next one carries it on.
TEST(SteppedGame, AnswersGiveTheStateOfTheWholeScriptPlayedHeadless) {
  const std::string script = "5\nF 12,3\nA";
  SteppedGame game(parseKeyScript("5\n"), defaultMaxCycles);
  EXPECT_EQ(game.question(), Question::speed);
  for (const char* piece : {"F", " ", "1", "2,3\n", "A"}) game.answer(parseKeyScript(piece));
  EXPECT_EQ(game.keys(), script);
  EXPECT_FALSE(game.over());
  EXPECT_EQ(game.dump(), headlessDump(script));
  game.answer({});  // no keys: nothing happens
  EXPECT_EQ(game.dump(), headlessDump(script));
}

TEST(SteppedGame, AFinishedGameRefusesAnswersAndKeepsItsEnd) {
  SteppedGame game(parseKeyScript("0\nF "), 3);
  // The bound of 10000 answers keeps a game that never finishes from hanging the test; the
  // assertion after the loop then fails instead.
  for (int k = 0; k < 10000 && !game.over(); ++k) game.answer(parseKeyScript(game.policyAnswer()));
  ASSERT_TRUE(game.over());
  EXPECT_EQ(game.outcome().ending, Ending::cycleLimit);
  EXPECT_FALSE(game.question().has_value());
  EXPECT_THROW(game.answer(parseKeyScript("P")), std::logic_error);
  EXPECT_THROW(static_cast<void>(game.policyAnswer()), std::logic_error);
  // The replay needs the same limit of 3 cycles, since the keys alone do not say where the game
  // was stopped.
  EXPECT_EQ(game.dump(), headlessDump(game.keys(), 3));
}

// Each pass destroys a game whose placement question is still unanswered, so the test finishes
// only if the destructor returns without waiting for more keys.
TEST(SteppedGame, AGameLeftWaitingEndsItsThread) {
  for (int k = 0; k < 50; ++k) {
    SteppedGame game(parseKeyScript(std::to_string(k) + "\nF "), defaultMaxCycles);
    EXPECT_EQ(game.question(), Question::placement);
  }
}

TEST(SteppedGame, TwoThreadsAnsweringAtOnceNeverRunTogether) {
  SteppedGame game(parseKeyScript("9\nF "), 40);
  std::atomic<int> refused{0};
  const auto answerer = [&] {
    for (int k = 0; k < 300; ++k) {
      try {
        // Asking and answering are two separate calls, so the other thread may answer in between
        // and these keys may meet a later question. That is allowed: the final check replays
        // whatever keys the game took.
        const std::string keys = game.policyAnswer();
        game.answer(parseKeyScript(keys));
      } catch (const std::logic_error&) {
        ++refused;  // the other thread's answer was playing, or the game had ended
      }
    }
  };
  std::thread other(answerer);
  answerer();
  // Joining first means no answer is still playing when the dump and the keys are read.
  other.join();
  // Whatever the interleaving, the game is the headless run of the keys it took.
  EXPECT_EQ(game.dump(), headlessDump(game.keys(), 40));
}

TEST(PlayScripts, TheResultsDoNotDependOnTheThreads) {
  std::vector<std::vector<Key>> scripts;
  for (int seed = 0; seed < 24; ++seed) {
    scripts.push_back(parseKeyScript(playDefaultPolicy(seed, 200, true).keys));
  }
  const std::vector<PlayedScript> one = playScripts(scripts, 200, true, 1);
  const std::vector<PlayedScript> four = playScripts(scripts, 200, true, 4);
  ASSERT_EQ(one.size(), scripts.size());
  for (std::size_t k = 0; k < scripts.size(); ++k) {
    EXPECT_EQ(one[k].dump, four[k].dump);
    EXPECT_EQ(one[k].transcript, four[k].transcript);
  }
}

TEST(PlayScripts, AFailingJobIsRethrownOnceEveryThreadHasStopped) {
  std::atomic<int> ran{0};
  EXPECT_THROW(runOnThreads(1000, 4,
                            [&](std::size_t k) {
                              ++ran;
                              if (k == 10) throw std::runtime_error("job 10");
                            }),
               std::runtime_error);
  // Jobs not yet started when job 10 throws may be skipped or run, so only the upper bound is
  // certain.
  EXPECT_LE(ran.load(), 1000);
  std::vector<int> done(100, 0);
  // Plain ints are enough because each job writes only its own element. A skipped job would leave
  // 0 and a repeated one 2; a thread count of 0 must still run all 100.
  runOnThreads(done.size(), 0, [&](std::size_t k) { ++done[k]; });
  EXPECT_EQ(done, std::vector<int>(100, 1));
}

TEST(DefaultPolicyGame, ItsKeysPlayTheSameGameHeadless) {
  for (const std::int64_t seed : {0, 3, 17}) {
    const PolicyGame game = playDefaultPolicy(seed, defaultMaxCycles, true);
    HeadlessTerminal none({});
    ComposedGame replay(none, parseKeyScript(game.keys), Listeners::none);
    const Outcome outcome = replay.run(defaultMaxCycles);
    EXPECT_EQ(outcome.ending, game.ending);
    EXPECT_EQ(outcome.winner, game.winner);
    EXPECT_EQ(replay.game().cyclesBegun, game.cycles);
  }
  const std::vector<PolicyGame> alone = playDefaultPolicy(0, 30, 500, 1);
  const std::vector<PolicyGame> together = playDefaultPolicy(0, 30, 500, 3);
  ASSERT_EQ(alone.size(), 30u);
  for (std::size_t k = 0; k < alone.size(); ++k) {
    // Game k has seed k whichever thread played it, so the two lists can be compared place by
    // place.
    EXPECT_EQ(alone[k].seed, static_cast<std::int64_t>(k));
    EXPECT_EQ(together[k].winner, alone[k].winner);
    EXPECT_EQ(together[k].cycles, alone[k].cycles);
  }
}

}  // namespace
}  // namespace conquest
