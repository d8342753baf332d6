#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "compat/bit_cast.hpp"
#include "game/computer_state.hpp"
#include "world/world.hpp"

namespace conquest {

void surveyAttacks(ComputerState& state, const WorldTable& world, Side side);
void focusContinent(ComputerState& state, const WorldTable& world, Side side);
// The survey and then the focus, as the computer plans each attack: the same state as the two
// calls one after the other, with the side's countries read once and the focus weighed while the
// candidates are rated.
void planAttack(ComputerState& state, const WorldTable& world, Side side);

// `value` when `kept`, else +0: chosen with bit operations, as whether a candidate counts is
// the dice's to say and no branch could guess it. A value of +0 never beats a best of 0 or more.
inline float onlyIf(bool kept, float value) {
  const std::uint32_t keep = 0u - static_cast<std::uint32_t>(kept);
  return bitCast<float>(bitCast<std::uint32_t>(value) & keep);
}

// The parts of the focus, for the survey to share.
// The continent the focus turns to for a side that owns `owned` (as countriesOwnedBy gives it):
// the highest-numbered of the largest shares short of a whole continent; none when the side owns
// nothing or only whole continents.
std::optional<std::size_t> focusedContinent(std::uint64_t owned);
// The best candidate launched from one of `members` (ratio above 0, the first of equals) replaces
// the plan; with none, the plan stands.
void focusOnSources(ComputerState& state, std::uint64_t members);

}  // namespace conquest
