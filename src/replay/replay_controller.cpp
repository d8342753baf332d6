/*
 * Turns a viewer's keys into commands and moves a replay through its frames, by command or by the
 * clock. Every change of frame goes through show(), which plays the script again from its first
 * key into a fresh game and log, so stepping back works just as stepping forward does. While
 * playing, shownSince_ plus frameMilliseconds() gives the moment the frame is over; nextDue()
 * reports it and advance() acts on it.
 */
#include "replay/replay_controller.hpp"

#include <algorithm>
#include <utility>

namespace conquest {

std::optional<ReplayCommand> replayCommandFor(Key key) {
  // Code 0 marks a key known only by its scan code; an unlisted one ends here and never reaches
  // the character switch.
  if (key.code == 0) {
    switch (key.scan) {
      case scancode::right:
        return ReplayCommand::nextTurn;
      case scancode::left:
        return ReplayCommand::previousTurn;
      case scancode::down:
      case scancode::pageDown:
        return ReplayCommand::nextCycle;
      case scancode::up:
      case scancode::pageUp:
        return ReplayCommand::previousCycle;
      case scancode::home:
        return ReplayCommand::start;
      case scancode::end:
        return ReplayCommand::end;
      default:
        return std::nullopt;
    }
  }
  switch (key.code) {
    case ' ':
      return ReplayCommand::playOrPause;
    case '.':
      return ReplayCommand::nextKey;
    case ',':
      return ReplayCommand::previousKey;
    case '1':
      return ReplayCommand::asPlayed;
    case '2':
      return ReplayCommand::times4;
    case '3':
      return ReplayCommand::times16;
    case '4':
      return ReplayCommand::atOnce;
    case '+':
    case '=':  // "+" without Shift on most keyboards
      return ReplayCommand::faster;
    case '-':
      return ReplayCommand::slower;
    case 'c':
    case 'C':
      return ReplayCommand::continueHere;
    case 'q':
    case 'Q':
    case keys::escape:
      return ReplayCommand::leave;
    default:
      return std::nullopt;
  }
}

double frameMilliseconds(const ReplayFrame& frame, ReplaySpeed speed) {
  // A double, so short pauses keep their fractions: 50 steps at times4 last 12.5 ms, a key wait at
  // times16 6.25 ms.
  const double factor = speed == ReplaySpeed::times4 ? 4 : speed == ReplaySpeed::asPlayed ? 1 : 16;
  // "At once" waits for nothing: the replay is at its end by the next advance, as fast as End.
  if (speed == ReplaySpeed::atOnce) return 0;
  if (frame.isPosition()) return replayKeyMilliseconds / factor;
  return frame.steps / factor;
}

// frames_ is built from keys_, not from the parameter, which has been moved from by then; this
// relies on keys_ being declared before frames_.
ReplayController::ReplayController(std::vector<Key> keys, int maxCycles)
    : keys_(std::move(keys)), maxCycles_(maxCycles), frames_(keys_, maxCycles) {
  show(0);
}

void ReplayController::show(std::size_t frame) {
  frame_ = std::min(frame, frames_.last());
  seek_.reset();  // the game that reports to the log goes first
  log_ = std::make_unique<MessageLog>();
  log_->keepLast(replayLogLines);
  // Runs the game up to the frame before returning, so the cost grows with the frame's distance
  // from the start.
  seek_ = std::make_unique<ReplaySeek>(keys_, frames_[frame_], log_.get(), maxCycles_);
  ++version_;
}

void ReplayController::seek(std::size_t frame, double now) {
  show(frame);
  shownSince_ = now;
  // Compares frame_, which show() has already limited to the last frame, not the argument.
  if (frame_ == frames_.last()) playing_ = false;
}

ReplayController::Exit ReplayController::apply(ReplayCommand command, double now) {
  const auto setSpeed = [&](ReplaySpeed speed) {
    speed_ = speed;
    shownSince_ = now;  // the frame shown starts its time again at the new pace
    ++version_;
  };
  switch (command) {
    case ReplayCommand::playOrPause:
      if (playing_) {
        playing_ = false;
        ++version_;
      } else {
        // At the end, playing starts again from the start.
        if (frame_ == frames_.last() && frame_ != 0) show(0);
        // Stays false for a replay of a single frame, which has nothing to play.
        playing_ = frame_ != frames_.last();
        // A frame paused part-way gets its full time again.
        shownSince_ = now;
        ++version_;
      }
      break;
    case ReplayCommand::nextKey:
      seek(frames_.nextPosition(frame_), now);
      break;
    case ReplayCommand::previousKey:
      seek(frames_.previousPosition(frame_), now);
      break;
    case ReplayCommand::nextTurn:
      seek(frames_.nextTurn(frame_), now);
      break;
    case ReplayCommand::previousTurn:
      seek(frames_.previousTurn(frame_), now);
      break;
    case ReplayCommand::nextCycle:
      seek(frames_.nextCycle(frame_), now);
      break;
    case ReplayCommand::previousCycle:
      seek(frames_.previousCycle(frame_), now);
      break;
    case ReplayCommand::start:
      seek(0, now);
      break;
    case ReplayCommand::end:
      seek(frames_.last(), now);
      break;
    case ReplayCommand::asPlayed:
      setSpeed(ReplaySpeed::asPlayed);
      break;
    case ReplayCommand::times4:
      setSpeed(ReplaySpeed::times4);
      break;
    case ReplayCommand::times16:
      setSpeed(ReplaySpeed::times16);
      break;
    case ReplayCommand::atOnce:
      setSpeed(ReplaySpeed::atOnce);
      break;
    case ReplayCommand::faster:
      // Stepping by one relies on ReplaySpeed being declared from slowest to fastest; the guards
      // here and in slower keep the cast within the enumerators.
      if (speed_ != ReplaySpeed::atOnce)
        setSpeed(static_cast<ReplaySpeed>(static_cast<int>(speed_) + 1));
      break;
    case ReplayCommand::slower:
      if (speed_ != ReplaySpeed::asPlayed)
        setSpeed(static_cast<ReplaySpeed>(static_cast<int>(speed_) - 1));
      break;
    case ReplayCommand::continueHere:
      return canContinueHere() ? Exit::continueHere : Exit::none;
    case ReplayCommand::leave:
      return Exit::leave;
  }
  return Exit::none;
}

std::optional<double> ReplayController::nextDue() const {
  if (!playing_) return std::nullopt;
  return shownSince_ + frameMilliseconds(current(), speed_);
}

bool ReplayController::advance(double now) {
  if (!playing_) return false;
  std::size_t frame = frame_;
  double since = shownSince_;
  // The last frame has no due time. With a 100 ms key wait shown since 0, then a 50 ms pause, a
  // call at 160 passes dues 100 and 150 and stops at the third frame.
  while (frame < frames_.last()) {
    const double due = since + frameMilliseconds(frames_[frame], speed_);
    if (due > now) break;
    since = due;
    ++frame;
  }
  // Nothing is due yet, so the game is not rebuilt.
  if (frame == frame_) return false;
  show(frame);
  // The due time rather than now (150, not 160, above), so late calls do not slow the replay down.
  shownSince_ = since;
  if (frame_ == frames_.last()) playing_ = false;
  return true;
}

std::vector<Key> ReplayController::keysToContinueWith() const {
  // The count never exceeds keys_.size(), as the frames count only keys the run took.
  return {keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(current().keys)};
}

int ReplayController::lastKeyCycle() const {
  const std::size_t keys = current().keys;
  // Key k is taken where the game waited for it: position k - 1.
  return keys == 0 ? 0 : frames_[frames_.position(keys - 1)].cycle;
}

bool ReplayController::canContinueHere() const {
  // With the last key taken in cycle 3, frames up to cycle 4 pass and cycle 5 is refused; before
  // any key, cycles 0 and 1 pass.
  return current().cycle <= lastKeyCycle() + 1;
}

}  // namespace conquest
