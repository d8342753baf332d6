#include "python/stepped_game.hpp"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "advisor/policy.hpp"
#include "report/dump.hpp"
#include "session/key_script.hpp"

namespace conquest {

SteppedGame::SteppedGame(std::vector<Key> script, int maxCycles)
    : composed_(std::make_unique<ComposedGame>(handoff_, std::move(script), Listeners::panel)) {
  composed_->record(kept_, true);
  watch_.watch(composed_->game());
  composed_->listen(watch_);
  thread_ = std::thread([this, maxCycles] { play(maxCycles); });
  std::unique_lock lock(mutex_);
  waitWhileRunning(lock);
}

SteppedGame::~SteppedGame() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    ++turns_;
  }
  changed_.notify_all();
  thread_.join();
}

void SteppedGame::play(int maxCycles) {
  Outcome outcome;
  std::exception_ptr failure;
  try {
    outcome = composed_->run(maxCycles);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    failure_ = failure;
    state_ = State::finished;
    ++turns_;
  }
  changed_.notify_all();
}

Key SteppedGame::nextKey() {
  std::unique_lock lock(mutex_);
  if (queued_.empty() && !stopping_) {
    state_ = State::waiting;
    handOver(lock);
    changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
  }
  // Stopped where it waits: the run ends as a headless run ends when its keys run out.
  if (stopping_) throw StopRequest{StopReason::keysExhausted};
  const Key key = queued_.front();
  queued_.pop_front();
  return key;
}

// Most answers take the game a few microseconds, and a bot answers in a few more: a wait that
// looks for the other side's turn for a moment before it sleeps saves the two wake-ups of a
// sleeping thread (tens of microseconds each), which would otherwise be most of the time a game
// takes. It only shortens the wait: what is handed over is taken under the lock either way.
void SteppedGame::handOver(std::unique_lock<std::mutex>& lock) {
  const unsigned seen = ++turns_;
  changed_.notify_all();
  lock.unlock();
  spinWhile(seen);
  lock.lock();
}

void SteppedGame::spinWhile(unsigned seen) const {
  constexpr auto moment = std::chrono::microseconds(50);
  const auto until = std::chrono::steady_clock::now() + moment;
  for (unsigned k = 1; turns_.load(std::memory_order_acquire) == seen; ++k) {
    if (k % 16 == 0 && std::chrono::steady_clock::now() > until) return;
    std::this_thread::yield();  // a core another thread needs is given up at once
  }
}

void SteppedGame::waitWhileRunning(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return state_ != State::running; });
  if (failure_) std::rethrow_exception(failure_);
}

void SteppedGame::answer(const std::vector<Key>& keys) {
  std::unique_lock lock(mutex_);
  if (state_ == State::finished) throw std::logic_error("the game has ended");
  if (state_ == State::running) throw std::logic_error("the game is playing another answer");
  if (keys.empty()) return;
  queued_.assign(keys.begin(), keys.end());
  state_ = State::running;
  handOver(lock);
  waitWhileRunning(lock);
}

bool SteppedGame::over() const {
  std::lock_guard lock(mutex_);
  return state_ == State::finished;
}

Outcome SteppedGame::outcome() const {
  std::lock_guard lock(mutex_);
  return state_ == State::finished ? outcome_ : Outcome{};
}

std::optional<Question> SteppedGame::question() const {
  return read([this](const Game&, const MessageLog&, const GameFollower& follower) {
    return state_ == State::finished ? std::nullopt : follower.question();
  });
}

std::string SteppedGame::dump() const {
  return read([this](const Game& game, const MessageLog&, const GameFollower&) {
    return formatDump(game, state_ == State::finished ? outcome_ : Outcome{});
  });
}

std::string SteppedGame::keys() const {
  return read([this](const Game&, const MessageLog&, const GameFollower&) { return kept_.text; });
}

std::string SteppedGame::policyAnswer() const {
  return read([this](const Game& game, const MessageLog&, const GameFollower&) {
    if (state_ == State::finished) throw std::logic_error("the game has ended");
    advisor::KeyLine line;
    advisor::policyAnswer(advisor::situationOf(game), watch_.question, watch_.context, line);
    std::string script;
    for (std::size_t k = 0; k < line.count; ++k) script += formatKey(line.keys[k]);
    return script;
  });
}

}  // namespace conquest
