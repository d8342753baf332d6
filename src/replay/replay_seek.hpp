#pragma once

#include <memory>
#include <vector>

#include "game/game.hpp"
#include "play/play.hpp"
#include "replay/replay_frames.hpp"
#include "report/message_log.hpp"

namespace conquest {

// A key script's game at one of its frames: a fresh game on a terminal that hands it the keys
// before the frame, shows nothing, takes no time for pauses, and stops the game where the frame
// is (when it wants the next key, or as its pause begins). The picture and the state are then
// exactly those the game had at that moment; `log` heard the game up to there (its notes
// reading the owners of the game replayed).
class ReplaySeek {
 public:
  ReplaySeek(const std::vector<Key>& keys, const ReplayFrame& frame, MessageLog* log,
             int maxCycles = defaultMaxCycles);

  const Game& game() const { return *game_; }
  Outcome outcome() const { return outcome_; }

 private:
  class StoppingTerminal final : public Terminal {
   public:
    StoppingTerminal(const std::vector<Key>& keys, const ReplayFrame& frame)
        : keys_(keys), frame_(frame) {}
    void present(const Picture&) override {}
    Key waitKey() override;
    void pause(int steps) override;

   private:
    const std::vector<Key>& keys_;
    ReplayFrame frame_;
    std::size_t taken_ = 0;
    std::size_t pauses_ = 0;
  };

  StoppingTerminal terminal_;
  std::unique_ptr<Game> game_;
  Outcome outcome_;
};

}  // namespace conquest
