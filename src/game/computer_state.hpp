#pragma once

#include <array>

namespace conquest {

struct AttackCandidate {
  float source = 0;
  float target = 0;
  float ratio = 0;
};

// Room for one candidate per border of the map, so no candidate is ever dropped.
inline constexpr int candidateCapacity = 80;
inline constexpr int ownedCapacity = 45;

struct PlannedAttack {
  float source = 0;
  float target = 0;
  bool none() const { return source == 0 && target == 0; }
};

// The computer's view of its possible attacks, shared by both powers.
struct ComputerState {
  std::array<float, ownedCapacity + 1> owned{};  // positions 1..ownedCount
  int ownedCount = 0;
  std::array<AttackCandidate, candidateCapacity + 1> candidates{};  // positions 1..candidateCount
  int candidateCount = 0;
  PlannedAttack plannedAttack{};
  float reinforceTarget = 0;  // kept between surveys, turns and sides
};

}  // namespace conquest
