#include "scripted_human.hpp"

#include <cmath>
#include <memory>

#include "compat/bit_cast.hpp"

namespace conquest::bench {

namespace {

// What the player reads: a text cell of the picture.
bool cellIs(const Picture& picture, int row, int column, char character) {
  return picture.cell(row, column) == static_cast<std::uint8_t>(character);
}

}  // namespace

void ScriptedHuman::type(unsigned number) {
  std::array<char, 12> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && count < digits.size());
  while (count > 0) type(digits[--count]);
}

// Chooses the keys that answer what the screen shows now.
void ScriptedHuman::answer() {
  pendingCount_ = 0;
  pendingNext_ = 0;
  const Picture& picture = game_->screen.picture();
  if (picture.mode() == DisplayMode::text) {
    if (picture.textCursorVisible()) {  // "Random Number Seed? "
      type(seed_);
      type('\r');
    } else {  // "WOULD YOU LIKE A FAST OR SLOW GAME (F/S)"
      type('F');
    }
    return;
  }
  if (cellIs(picture, 24, 1, 'P')) {  // "PRESS ANY KEY TO CONTINUE"
    type(' ');
    return;
  }
  if (cellIs(picture, 24, 1, 'A')) {  // "ATTACK, PASS, MOVE OR REFRESH"
    type('P');
    return;
  }
  // "ENTER COUNTRY,NUMBER OF ARMIES TO ADD ? ": the whole pool on the first country held.
  const float pool = game_->reinforcementPool;
  if (cellIs(picture, 23, 30, 'E') && pool >= 1 && pool < 1e6f && pool == std::floor(pool)) {
    for (int country = 1; country <= countryCount; ++country) {
      if (game_->world.owner(country) == code(Side::human)) {
        type(static_cast<unsigned>(country));
        type(',');
        type(static_cast<unsigned>(pool));
        type('\r');
        return;
      }
    }
  }
}

Key ScriptedHuman::take() {
  const Key key = pending_[pendingNext_++];
  ++keys_;
  if (recorded_ != nullptr) recorded_->push_back(key);
  return key;
}

Key ScriptedHuman::waitKey() {
  if (pendingNext_ == pendingCount_) answer();
  if (pendingNext_ == pendingCount_) {
    lost_ = true;
    throw StopRequest{StopReason::keysExhausted};
  }
  return take();
}

std::uint32_t seedState(unsigned seed) {
  return bitCast<std::uint32_t>(static_cast<float>(seed));
}

std::optional<std::uint64_t> fractionsBetween(std::uint32_t from, std::uint32_t to,
                                              std::uint64_t limit) {
  RandomGenerator random{from};
  for (std::uint64_t count = 0; count <= limit; ++count) {
    if (random.state == to) return count;
    random.nextFraction();
  }
  return std::nullopt;
}

ScriptedGame playScriptedGame(Game& game, ScriptedHuman& player, int maxCycles) {
  player.watch(game);
  ScriptedGame figures;
  figures.outcome = runGame(game, maxCycles);
  figures.keys = player.keys();
  figures.presents = player.presents();
  figures.pauses = player.pauses();
  figures.pauseSteps = game.screen.pauseSteps();
  figures.cycles = game.cyclesBegun;
  figures.lost = player.lost();
  return figures;
}

std::vector<Key> scriptedGameKeys(unsigned seed, int maxCycles) {
  std::vector<Key> keys;
  ScriptedHuman player(seed);
  player.recordInto(&keys);
  const auto game = std::make_unique<Game>(player);
  playScriptedGame(*game, player, maxCycles);
  return keys;
}

}  // namespace conquest::bench
