/*
 * Checks which end-of-game choice a key makes, first against a fixed table of keys, then against
 * the letters the offers themselves carry, so the two cannot drift apart.
 */
#include "midend/end_offers.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace conquest {
namespace {

TEST(EndOffers, TheLettersSmallOrCapitalAndEscapeChooseAndNoOtherKey) {
  const struct {
    Key key;
    // Empty where the key chooses nothing; 'N' together with scan code 49 is such a case, so the
    // letter alone does not decide.
    std::optional<EndChoice> choice;
  } cases[] = {
      {Key::character('N'), EndChoice::newGame},   {Key::character('n'), EndChoice::newGame},
      {Key::character('W'), EndChoice::watch},     {Key::character('w'), EndChoice::watch},
      {Key::character('Q'), EndChoice::leave},     {Key::character('q'), EndChoice::leave},
      {Key::character(27), EndChoice::leave},      {Key::character(' '), std::nullopt},
      {Key::character(13), std::nullopt},          {Key::character('Y'), std::nullopt},
      {Key::scanCode(scancode::f1), std::nullopt}, {Key{'N', 49}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Printed as numbers, since Escape (27) and Enter (13) have no visible character.
    EXPECT_EQ(endChoiceFor(c.key), c.choice) << int(c.key.code) << "/" << int(c.key.scan);
  }
  // Each offer's letter chooses it.
  for (const EndOffer& offer : endOffers) {
    EXPECT_EQ(endChoiceFor(Key::character(offer.key)), offer.choice) << offer.words;
  }
}

}  // namespace
}  // namespace conquest
