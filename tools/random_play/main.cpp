// random_play: plays many random games in-process and prints the figures of the run: games, keys,
// victories by side, and every failure with its player seed and key script.
//
//   random_play [--games N] [--seed S] [--max-cycles N] [--max-keys N] [--time-limit SECONDS]
//               [--failures DIR] [--trace FILE] [--verbose]
//
// Games use the player seeds S, S+1, ..., S+N-1. Exit status 0 when every game kept every
// invariant, 1 when one did not, 2 for a bad command line.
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
#include <string>
#include <thread>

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
};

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
      std::cout << "usage: random_play [--games N] [--seed S] [--max-cycles N] [--max-keys N]\n"
                   "                   [--time-limit SECONDS] [--failures DIR] [--trace FILE]"
                   " [--verbose]\n";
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
  return settings;
}

// The seed of the game being played, for the messages of a crash or a hang.
std::atomic<std::uint64_t> currentSeed{0};
char deathNote[96];

void noteCurrentGame(std::uint64_t seed) {
  currentSeed = seed;
  std::snprintf(deathNote, sizeof deathNote,
                "random_play: the game of player seed %llu did not finish\n",
                static_cast<unsigned long long>(seed));
}

#ifdef CONQUEST_DEATH_CALLBACK
void onSanitizerDeath() {
  std::fputs(deathNote, stderr);
}
#endif

// Stops the whole run when one game takes longer than the time limit: a loop that never reaches
// the terminal cannot be caught from inside the game.
class Watchdog {
 public:
  explicit Watchdog(int seconds) : limit_(seconds), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void gameStarted() {
    std::lock_guard lock(mutex_);
    ++game_;
    started_ = std::chrono::steady_clock::now();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      const long long game = game_;
      if (wake_.wait_until(lock, started_ + limit_, [&] { return done_ || game_ != game; })) {
        continue;
      }
      std::fprintf(stderr, "random_play: hang: the game of player seed %llu ran for over %lld s\n",
                   static_cast<unsigned long long>(currentSeed.load()),
                   static_cast<long long>(limit_.count()));
      std::_Exit(3);
    }
  }

  std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  long long game_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::thread thread_;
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
    Watchdog watchdog(settings.timeLimitSeconds);
    for (long long i = 0; i < settings.games; ++i) {
      const std::uint64_t seed = settings.seed + static_cast<std::uint64_t>(i);
      noteCurrentGame(seed);
      watchdog.gameStarted();
      if (trace.is_open()) {
        trace.close();
        trace.open(settings.traceFile, std::ios::binary | std::ios::trunc);
      }
      const RandomGame game = conquest::robustness::playRandomGame(seed, settings.play);

      ++figures.games;
      figures.keys += static_cast<long long>(game.keys.size());
      figures.cycles += game.cycles;
      figures.hash = (figures.hash ^ game.stateHash) * 0x100000001B3ull;
      if (!game.failure.empty()) {
        ++figures.failures;
        if (game.failure.starts_with("no key asked for")) ++figures.hangs;
        saveFailure(settings, game);
      } else if (game.outcome.ending == Ending::victory) {
        ++figures.victories[static_cast<int>(*game.outcome.winner)];
      } else if (game.outcome.ending == Ending::cycleLimit) {
        ++figures.cycleLimits;
      } else {
        ++figures.keyLimits;
      }
      if (settings.verbose) {
        std::cout << "seed " << seed << ": " << game.cycles << " cycles, " << game.keys.size()
                  << " keys, "
                  << (!game.failure.empty()                       ? "FAILED"
                      : game.outcome.ending == Ending::victory    ? "victory"
                      : game.outcome.ending == Ending::cycleLimit ? "cycle limit"
                                                                  : "key limit")
                  << "\n";
        if (game.outcome.ending == Ending::keysExhausted) {
          const std::string tail = conquest::robustness::keyScriptOf(
              {game.keys.end() - std::min<std::ptrdiff_t>(200, std::ssize(game.keys)),
               game.keys.end()});
          std::cout << game.messageRows << "last keys: " << conquest::robustness::escaped(tail)
                    << "\n";
        }
      }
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
