// random_play: plays many random games in-process and prints the figures of the run: games, keys,
// victories by side, and every failure with its player seed and key script.
//
//   random_play [--games N] [--seed S] [--threads N] [--max-cycles N] [--max-keys N]
//               [--time-limit SECONDS] [--failures DIR] [--trace FILE] [--verbose]
//
// Games use the player seeds S, S+1, ..., S+N-1, shared out among N threads (one by default), each
// game in its own Game; the figures and the state hash are taken in seed order, so they do not
// depend on the number of threads. Exit status 0 when every game kept every invariant, 1 when one
// did not, 2 for a bad command line.
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "robustness/random_player.hpp"
#include "session/key_script.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CONQUEST_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONQUEST_DEATH_CALLBACK 1
#endif
#endif
#ifdef CONQUEST_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using conquest::Ending;
using conquest::Side;
using conquest::robustness::RandomGame;
using conquest::robustness::RandomPlayOptions;

struct Settings {
  long long games = 100;
  std::uint64_t seed = 1;
  RandomPlayOptions play;
  int timeLimitSeconds = 120;
  std::string failuresDir = ".";
  std::string traceFile;
  bool verbose = false;
  int threads = 1;
};

constexpr int maxThreads = 256;

[[noreturn]] void usageError(const std::string& message) {
  std::cerr << "random_play: " << message << "\n";
  std::exit(2);
}

long long wholeNumber(const std::string& option, const char* text, long long least) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || value < least) {
    usageError(option + " needs a whole number from " + std::to_string(least) + " up, not '" +
               text + "'");
  }
  return value;
}

Settings parse(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::cout << "usage: random_play [--games N] [--seed S] [--threads N] [--max-cycles N]\n"
                   "                   [--max-keys N] [--time-limit SECONDS] [--failures DIR]\n"
                   "                   [--trace FILE] [--verbose]\n";
      std::exit(0);
    }
    if (option == "--verbose") {
      settings.verbose = true;
      continue;
    }
    if (i + 1 >= argc) usageError("missing value for " + option);
    const char* value = argv[++i];
    if (option == "--games") {
      settings.games = wholeNumber(option, value, 1);
    } else if (option == "--seed") {
      settings.seed = static_cast<std::uint64_t>(wholeNumber(option, value, 0));
    } else if (option == "--threads") {
      const long long threads = wholeNumber(option, value, 1);
      if (threads > maxThreads) usageError("--threads is at most " + std::to_string(maxThreads));
      settings.threads = static_cast<int>(threads);
    } else if (option == "--max-cycles") {
      const long long cycles = wholeNumber(option, value, 1);
      if (cycles > 1000000) usageError("--max-cycles is at most 1000000");
      settings.play.maxCycles = static_cast<int>(cycles);
    } else if (option == "--max-keys") {
      settings.play.maxKeys = wholeNumber(option, value, 1);
    } else if (option == "--time-limit") {
      const long long seconds = wholeNumber(option, value, 1);
      if (seconds > 86400) usageError("--time-limit is at most 86400");
      settings.timeLimitSeconds = static_cast<int>(seconds);
    } else if (option == "--failures") {
      settings.failuresDir = value;
    } else if (option == "--trace") {
      settings.traceFile = value;
    } else {
      usageError("unknown option " + option);
    }
  }
  // The trace holds the keys of the one game being played.
  if (!settings.traceFile.empty() && settings.threads > 1) {
    usageError("--trace needs a single thread (--threads 1)");
  }
  return settings;
}

// What each thread is playing, for the messages of a crash or a hang: the player seed and when
// its game began, or no game (seed slot 0) between games.
struct PlaySlot {
  std::atomic<std::uint64_t> seedPlusOne{0};
  std::atomic<std::chrono::steady_clock::rep> startedTicks{0};
};
std::array<PlaySlot, maxThreads> playSlots;

void noteGame(int thread, std::uint64_t seed) {
  PlaySlot& slot = playSlots[static_cast<std::size_t>(thread)];
  slot.startedTicks = std::chrono::steady_clock::now().time_since_epoch().count();
  slot.seedPlusOne = seed + 1;
}
void noteNoGame(int thread) {
  playSlots[static_cast<std::size_t>(thread)].seedPlusOne = 0;
}

#ifdef CONQUEST_DEATH_CALLBACK
void onSanitizerDeath() {
  for (const PlaySlot& slot : playSlots) {
    const std::uint64_t seedPlusOne = slot.seedPlusOne.load();
    if (seedPlusOne == 0) continue;
    std::fprintf(stderr, "random_play: the game of player seed %llu did not finish\n",
                 static_cast<unsigned long long>(seedPlusOne - 1));
  }
}
#endif

// Stops the whole run when one game takes longer than the time limit: a loop that never reaches
// the terminal cannot be caught from inside the game. Looks at every thread's game four times a
// second.
class Watchdog {
 public:
  Watchdog(int seconds, int threads)
      : limit_(seconds),
        threads_(threads),
        thread_([this](std::stop_token stop) { watch(stop); }) {}

 private:
  void watch(const std::stop_token& stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait_for(lock, stop, std::chrono::milliseconds(250), [] { return false; });
      if (stop.stop_requested()) return;
      const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      for (int thread = 0; thread < threads_; ++thread) {
        const PlaySlot& slot = playSlots[static_cast<std::size_t>(thread)];
        const std::uint64_t seedPlusOne = slot.seedPlusOne.load();
        if (seedPlusOne == 0) continue;
        const std::chrono::steady_clock::duration ran(now - slot.startedTicks.load());
        if (ran <= limit_) continue;
        std::fprintf(stderr,
                     "random_play: hang: the game of player seed %llu ran for over %lld s\n",
                     static_cast<unsigned long long>(seedPlusOne - 1),
                     static_cast<long long>(limit_.count()));
        std::_Exit(3);
      }
    }
  }

  std::chrono::seconds limit_;
  int threads_;
  std::jthread thread_;  // last: starts once the rest is set, stopped and joined first
};

struct Figures {
  long long games = 0;
  long long keys = 0;
  long long cycles = 0;
  long long victories[3] = {0, 0, 0};  // by the stored side codes
  long long cycleLimits = 0;
  long long keyLimits = 0;
  long long failures = 0;  // invariant failures and hangs together
  long long hangs = 0;     // games that stopped asking for keys
  std::uint64_t hash = 0xCBF29CE484222325ull;
};

void saveFailure(const Settings& settings, const RandomGame& game) {
  const std::string path =
      settings.failuresDir + "/random-play-" + std::to_string(game.seed) + ".keys";
  std::ofstream file(path, std::ios::binary);
  file << conquest::robustness::keyScriptOf(game.keys);
  std::cerr << conquest::robustness::failureReport(game) << "key script written to " << path
            << " (replay: conquest --headless --max-cycles " << settings.play.maxCycles
            << " --keys " << path << " --dump -)\n";
}

// What the figures need of one game, kept until the games before it are counted.
struct GameSummary {
  long long keys = 0;
  long long cycles = 0;
  std::uint64_t stateHash = 0;
  bool failed = false;
  bool hung = false;
  Ending ending = Ending::victory;
  std::optional<Side> winner;
  std::string verboseText;
};

GameSummary summarise(const Settings& settings, const RandomGame& game) {
  GameSummary summary;
  summary.keys = static_cast<long long>(game.keys.size());
  summary.cycles = game.cycles;
  summary.stateHash = game.stateHash;
  summary.failed = !game.failure.empty();
  summary.hung = game.failure.starts_with("no key asked for");
  summary.ending = game.outcome.ending;
  summary.winner = game.outcome.winner;
  if (settings.verbose) {
    std::ostringstream text;
    text << "seed " << game.seed << ": " << game.cycles << " cycles, " << game.keys.size()
         << " keys, "
         << (summary.failed                              ? "FAILED"
             : game.outcome.ending == Ending::victory    ? "victory"
             : game.outcome.ending == Ending::cycleLimit ? "cycle limit"
                                                         : "key limit")
         << "\n";
    if (game.outcome.ending == Ending::keysExhausted) {
      const std::string tail = conquest::robustness::keyScriptOf(
          {game.keys.end() - std::min<std::ptrdiff_t>(200, std::ssize(game.keys)),
           game.keys.end()});
      text << game.messageRows << "last keys: " << conquest::robustness::escaped(tail) << "\n";
    }
    summary.verboseText = text.str();
  }
  return summary;
}

void countGame(Figures& figures, const GameSummary& game) {
  ++figures.games;
  figures.keys += game.keys;
  figures.cycles += game.cycles;
  figures.hash = (figures.hash ^ game.stateHash) * 0x100000001B3ull;
  if (game.failed) {
    ++figures.failures;
    if (game.hung) ++figures.hangs;
  } else if (game.ending == Ending::victory) {
    ++figures.victories[static_cast<int>(*game.winner)];
  } else if (game.ending == Ending::cycleLimit) {
    ++figures.cycleLimits;
  } else {
    ++figures.keyLimits;
  }
  std::cout << game.verboseText;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = parse(argc, argv);
#ifdef CONQUEST_DEATH_CALLBACK
  __sanitizer_set_death_callback(onSanitizerDeath);
#endif
  std::ofstream trace;
  if (!settings.traceFile.empty()) {
    trace.open(settings.traceFile, std::ios::binary | std::ios::trunc);
    if (!trace) usageError("cannot write the trace file '" + settings.traceFile + "'");
    // Every key is on the file before the game sees it, so a hanging game leaves its script.
    settings.play.onKey = [&trace](conquest::Key key) {
      trace << conquest::formatKey(key);
      trace.flush();
    };
  }

  Figures figures;
  const auto started = std::chrono::steady_clock::now();
  {
    Watchdog watchdog(settings.timeLimitSeconds, settings.threads);
    std::mutex failureOutput;
    // The games are played a batch at a time, each thread taking the next unplayed game of the
    // batch; the batch is then counted in seed order, and only its summaries are kept.
    constexpr long long batchSize = 1024;
    for (long long first = 0; first < settings.games; first += batchSize) {
      const long long count = std::min(batchSize, settings.games - first);
      std::vector<GameSummary> batch(static_cast<std::size_t>(count));
      std::atomic<long long> next{0};
      const auto play = [&](int thread) {
        for (long long i = next++; i < count; i = next++) {
          const std::uint64_t seed = settings.seed + static_cast<std::uint64_t>(first + i);
          noteGame(thread, seed);
          if (trace.is_open()) {
            trace.close();
            trace.open(settings.traceFile, std::ios::binary | std::ios::trunc);
          }
          const RandomGame game = conquest::robustness::playRandomGame(seed, settings.play);
          noteNoGame(thread);
          if (!game.failure.empty()) {
            const std::lock_guard lock(failureOutput);
            saveFailure(settings, game);
          }
          batch[static_cast<std::size_t>(i)] = summarise(settings, game);
        }
      };
      {
        std::vector<std::jthread> helpers;
        for (int thread = 1; thread < settings.threads && thread < count; ++thread) {
          helpers.emplace_back(play, thread);
        }
        play(0);
      }  // the helpers are joined here
      for (const GameSummary& game : batch) countGame(figures, game);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf("random play: %lld games (player seeds %llu..%llu), %lld keys, %lld cycles\n",
              figures.games, static_cast<unsigned long long>(settings.seed),
              static_cast<unsigned long long>(settings.seed + figures.games - 1), figures.keys,
              figures.cycles);
  std::printf("victories: human %lld, soviet block %lld, common market %lld\n",
              figures.victories[static_cast<int>(Side::human)],
              figures.victories[static_cast<int>(Side::sovietBlock)],
              figures.victories[static_cast<int>(Side::commonMarket)]);
  std::printf("unfinished: %lld at the cycle limit, %lld at the key limit\n", figures.cycleLimits,
              figures.keyLimits);
  // A crash or a sanitizer finding ends the run before this line, and so does a game that
  // outlives the time limit.
  std::printf("invariant failures: %lld, hangs: %lld, crashes: 0, sanitizer findings: 0\n",
              figures.failures - figures.hangs, figures.hangs);
  std::printf("state hash: %016llx\n", static_cast<unsigned long long>(figures.hash));
  std::printf("time: %.1f s\n", seconds);
  return figures.failures == 0 ? 0 : 1;
}
