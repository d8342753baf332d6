#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "rules/battle.hpp"
#include "support/scripted_terminal.hpp"

namespace conquest::test {

// A game set up by hand for the human's dialogues: the map loaded, every country the Common
// Market's with 3 armies unless a test says otherwise, tallies counted from the owners.
class HumanTurnTest : public testing::Test {
 protected:
  HumanTurnTest() {
    loadWorldData(game.world);
    for (int country = 1; country <= countryCount; ++country) game.world.armies(country) = 3;
  }

  void own(Side side, std::initializer_list<int> countries) {
    for (int country : countries) game.world.owner(country) = code(side);
    recount();
  }
  void ownAll(Side side) {
    for (int country = 1; country <= countryCount; ++country)
      game.world.owner(country) = code(side);
    recount();
  }
  void recount() {
    game.tally = SideTally{};
    countTallies(game.world, game.tally);
  }
  float& armies(int country) { return game.world.armies(country); }
  float owner(int country) const { return game.world.owner(country); }

  // Runs a dialogue on the script; true when it returned, false when it was still waiting for a
  // key when the script ran out.
  template <typename Dialogue>
  bool run(std::string_view script, Dialogue dialogue) {
    terminal.type(script);
    try {
      dialogue(game);
    } catch (const StopRequest&) {
      return false;
    }
    return true;
  }

  // Row 1 holds no text while the board is shown, so a mark there survives exactly until the
  // next redraw clears the screen.
  void markScreen() {
    game.screen.setCursor(1, 1);
    game.screen.printText("#");
  }
  bool redrawn() const { return game.screen.picture().cell(1, 1) != '#'; }

  // The text of a row, blank and never-written cells alike shown as blanks, trailing ones cut.
  std::string row(int r) const {
    std::string text;
    for (int column = 1; column <= textColumns; ++column) {
      const std::uint8_t c = game.screen.picture().cell(r, column);
      text.push_back(c == 0 ? ' ' : static_cast<char>(c));
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The first `columns` cells of a row exactly as held, code 0 included.
  std::string cells(int r, int columns) const {
    std::string text;
    for (int column = 1; column <= columns; ++column) {
      text.push_back(static_cast<char>(game.screen.picture().cell(r, column)));
    }
    return text;
  }

  ScriptedTerminal terminal;
  Game game{terminal};
};

// The generator after `fractions` further draws.
inline RandomGenerator advanced(RandomGenerator random, int fractions) {
  for (int i = 0; i < fractions; ++i) random.nextFraction();
  return random;
}

// The first generator state from which a battle of `attacker` against `defender` runs through
// the given counts, exchange after exchange.
inline RandomGenerator stateForBattle(float attacker, float defender,
                                      const std::vector<std::pair<float, float>>& counts) {
  for (std::uint32_t state = 0; state < 10'000'000u; ++state) {
    RandomGenerator random{state};
    BattleState battle;
    battle.attackerArmies = attacker;
    battle.defenderArmies = defender;
    bool matches = true;
    for (const auto& [a, d] : counts) {
      battleExchange(battle, random);
      if (battle.attackerArmies != a || battle.defenderArmies != d) {
        matches = false;
        break;
      }
    }
    if (matches) return RandomGenerator{state};
  }
  ADD_FAILURE() << "no generator state gives this battle";
  return RandomGenerator{};
}

}  // namespace conquest::test
