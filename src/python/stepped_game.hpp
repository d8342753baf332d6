#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "advisor/question_watch.hpp"
#include "app/composed_game.hpp"
#include "play/play.hpp"
#include "screen/key.hpp"
#include "screen/terminal.hpp"
#include "session/resume_terminal.hpp"

namespace conquest {

// A game driven one answer at a time by a caller that cannot block inside the game, such as
// Python. The game runs on a thread of its own, composed as the native program composes a
// headless game (the key script replayed first); when it waits for a key and none is queued, it
// stops on that wait and hands control back. `answer` queues keys and returns once the game waits
// again with none left, or has ended. The two threads take turns, never running together, so the
// game is as deterministic as a headless run: the same keys give the same state, and the state
// while it waits is the state the native program dumps when its script ends there.
class SteppedGame {
 public:
  // Starts the game and plays `script` (which may be empty); returns once it waits or has ended.
  SteppedGame(std::vector<Key> script, int maxCycles);
  // Stops the game where it waits (as the native program stops when its keys run out).
  ~SteppedGame();
  SteppedGame(const SteppedGame&) = delete;
  SteppedGame& operator=(const SteppedGame&) = delete;

  // Hands the game `keys` and waits until it wants another key with none left, or has ended.
  // Throws std::logic_error when the game has ended or another thread's answer is being played.
  void answer(const std::vector<Key>& keys);

  // Whether the game has ended (a victory or the cycle limit); until then it waits for a key.
  bool over() const;
  // How the game ended, or keysExhausted while it waits (the native program's stop there).
  Outcome outcome() const;
  // The question the game waits on; none once it has ended.
  std::optional<Question> question() const;
  // The dump the native program writes when it stops here.
  std::string dump() const;
  // Every key the game has taken, as a key script: `conquest --headless --keys` replays it.
  std::string keys() const;
  // The keys the advisor's default policy types to answer the question, as a key script.
  std::string policyAnswer() const;

  // Calls `read(game, log, follower)` with the game held where it waits (or has ended), so that
  // no answer given on another thread moves it meanwhile; returns what `read` returns. Throws
  // std::logic_error while an answer is being played.
  template <class Read>
  auto read(Read read) const {
    std::lock_guard lock(mutex_);
    if (state_ == State::running) throw std::logic_error("the game is playing another answer");
    return read(static_cast<const Game&>(composed_->game()), composed_->log(),
                *composed_->follower());
  }

 private:
  enum class State { running, waiting, finished };

  // The game's platform terminal: queued keys, else a wait that hands control back.
  class Handoff final : public Terminal {
   public:
    explicit Handoff(SteppedGame& owner) : owner_(owner) {}
    void present(const Picture&) override {}
    Key waitKey() override { return owner_.nextKey(); }
    void pause(int) override {}

   private:
    SteppedGame& owner_;
  };

  // The keys the game takes, kept as script text.
  class KeptKeys final : public KeySink {
   public:
    bool write(std::string_view scriptText) override {
      text.append(scriptText);
      return true;
    }
    std::string text;
  };

  Key nextKey();
  void play(int maxCycles);
  void waitWhileRunning(std::unique_lock<std::mutex>& lock);
  // Gives the other side its turn (the state is set) and waits a moment, without sleeping, for
  // it to give the turn back; returns with the lock held again.
  void handOver(std::unique_lock<std::mutex>& lock);
  // Waits a moment, without sleeping, for the turn after `seen` (turns_ grows at each hand-over).
  void spinWhile(unsigned seen) const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Key> queued_;
  State state_ = State::running;
  bool stopping_ = false;
  std::atomic<unsigned> turns_{0};
  Outcome outcome_{};
  std::exception_ptr failure_;
  Handoff handoff_{*this};
  KeptKeys kept_;
  advisor::QuestionWatch watch_;  // what the question refers to, for the default policy
  std::unique_ptr<ComposedGame> composed_;
  std::thread thread_;
};

}  // namespace conquest
