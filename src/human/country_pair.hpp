#pragma once

#include <optional>
#include <string_view>

#include "game/game.hpp"

namespace conquest {

// Two countries the human named: the one armies would leave and the one they would reach.
struct CountryPair {
  int from = 0;
  int to = 0;
};

// One question of a two-country dialogue, printed from row 23, column 1.
struct CountryQuestion {
  std::string_view text;
  Question question;
  bool clearsMessages;  // whether the message lines are cleared before it is printed
};

// The attack and the troop move ask for two countries the same way, with their own texts: the
// first country, checked at once; the second, checked for ownership; then whether the armies'
// country borders the other (the other compared as typed, so one typed with a fraction is never
// a neighbour). Every refusal asks for the first country again.
struct CountryPairDialogue {
  CountryQuestion first;
  CountryQuestion second;
  bool firstIsFrom;     // the first answer is where the armies leave (else where they go)
  bool firstMustBeOwn;  // the first country must be the human's (else it must not be)
  std::string_view firstRefusal;
  bool firstRefusalClears;  // whether the message lines are cleared before that refusal
  std::string_view notOwn;  // the second country fails its ownership test
  std::string_view notAdjacent;
  // Whether any pair can be accepted at all; when none can, a refusal leads back to the menu.
  bool (*somePairPossible)(const WorldTable& world);
};

// Asks until the pair is acceptable; nullopt once a refusal shows that none ever can be.
std::optional<CountryPair> askCountryPair(Game& game, const CountryPairDialogue& dialogue);

}  // namespace conquest
