/*
 * Runs the advisor in rounds for a front end, both to rate a game's seed and to advise at a
 * question. Each kind of work starts from the game's keys, which are turned into a position for an
 * Advisor of its own; the front end then calls step() until it returns true and may read the
 * figures between rounds. The seed's part goes through openingOf, which cuts the keys down to the
 * seed's line.
 */
#include "midend/advice_work.hpp"

#include <algorithm>
#include <string>

#include "advisor/position.hpp"

namespace conquest {

namespace {

// The most playouts one SeedRating::step plays, and so the longest stretch before a front end can
// stop.
constexpr std::uint64_t ratingRound = 256;

}  // namespace

std::vector<Key> openingOf(std::span<const Key> gameKeys) {
  // The seed is a line of the start-up: its keys up to Enter, editing keys and all.
  const auto end = std::find_if(gameKeys.begin(), gameKeys.end(),
                                [](Key key) { return key == Key::character('\r'); });
  // Without an Enter the seed may still change, so there is no opening yet.
  if (end == gameKeys.end()) return {};
  std::vector<Key> opening(gameKeys.begin(), end + 1);
  // These two keys replace whatever the game typed after its seed, so the opening depends on the
  // seed's line alone.
  opening.push_back(Key::character('F'));
  opening.push_back(Key::character(' '));
  return opening;
}

std::string seedLinkOf(std::span<const Key> gameKeys) {
  const std::vector<Key> opening = openingOf(gameKeys);
  if (opening.empty()) return {};
  // The line as typed, taken back where Backspace was pressed.
  std::string typed;
  // Needs no test for the end, since an opening that is not empty contains an Enter.
  for (auto key = opening.begin(); *key != Key::character('\r'); ++key) {
    if (*key == Key::character(static_cast<char>(keys::backspace))) {
      if (!typed.empty()) typed.pop_back();
    } else if (key->scan == 0) {
      typed += static_cast<char>(key->code);
    }
  }
  // A leading minus is not counted: "-12" has 3 characters and 2 digits, and the loop below then
  // starts at index 1, behind the sign.
  const std::size_t digits = typed.size() - (!typed.empty() && typed[0] == '-' ? 1 : 0);
  if (digits < 1 || digits > 9) return {};
  for (std::size_t i = typed.size() - digits; i < typed.size(); ++i) {
    if (typed[i] < '0' || typed[i] > '9') return {};
  }
  // The link's keys must give the very same opening as the game's own.
  std::vector<Key> again;
  for (const char c : typed) again.push_back(Key::character(c));
  again.push_back(Key::character('\r'));
  std::string why;
  const std::optional<advisor::Position> game = advisor::positionOf(opening, why);
  const std::optional<advisor::Position> link = advisor::positionOf(openingOf(again), why);
  // Equal generator states at the start of the turn show that the retyped line seeds the game
  // alike.
  if (!game || !link || game->turnStart.random.state != link->turnStart.random.state) return {};
  return typed;
}

std::optional<SeedRating> SeedRating::of(std::span<const Key> gameKeys, unsigned threads) {
  const std::vector<Key> opening = openingOf(gameKeys);
  if (opening.empty()) return std::nullopt;
  std::string why;
  std::optional<advisor::Position> position = advisor::positionOf(opening, why);
  if (!position) return std::nullopt;
  // The default policy's own answer alone, as rateSeed plays it.
  std::vector<advisor::Answer> policy = advisor::candidatesAt(*position);
  // Keeps only the first candidate, so this relies on candidatesAt putting the policy's answer
  // first. The list must be made before the position is moved into the advisor below.
  policy.resize(1);
  return SeedRating(std::make_unique<advisor::Advisor>(std::move(*position), std::move(policy),
                                                       advisor::standardSeed, threads),
                    seedLinkOf(gameKeys));
}

bool SeedRating::step() {
  // The last round is only what is left, so played_ never passes the total and the subtraction
  // cannot wrap. A call after the end plays nothing and returns true again.
  const std::uint64_t round = std::min(ratingRound, advisor::standardPlayouts - played_);
  if (round > 0) advisor_->refine(round);
  played_ += round;
  return played_ >= advisor::standardPlayouts;
}

advisor::Chance SeedRating::chance() const {
  // There is exactly one estimate to take, as of() hands the advisor a single answer.
  return advisor_->estimates().front().chance;
}

AdviceWork::AdviceWork(advisor::Position position, unsigned threads)
    : advisor_(std::make_shared<advisor::Advisor>(std::move(position), advisor::standardSeed,
                                                  threads)) {}

std::optional<advisor::Position> AdviceWork::positionAt(std::span<const Key> gameKeys) {
  std::string why;
  return advisor::positionOf(gameKeys, why);
}

bool AdviceWork::sameQuestion(const advisor::Position& a, const advisor::Position& b) {
  return a.turnStart.cyclesBegun == b.turnStart.cyclesBegun && a.question == b.question &&
         a.turnKeys == b.turnKeys;
}

bool AdviceWork::step() {
  if (finished_) return true;
  advisor_->refine(round_);
  // Rounds grow from 32 through 64 and 128 up to 1024 and then stay there.
  round_ = std::min<std::uint64_t>(round_ * 2, 1024);
  bool settled = true;
  std::uint64_t played = 0;
  for (const advisor::Estimate& estimate : advisor_->estimates()) {
    played = estimate.chance.playouts;
    // One wide interval is enough to go on: 0.41 to 0.45 has a half width of 0.02, above the limit
    // of 0.01.
    if ((estimate.chance.high - estimate.chance.low) / 2 > adviceHalfWidth) settled = false;
  }
  // The ceiling is tested after the round, which is not shortened to meet it as the last round of
  // a SeedRating is.
  finished_ = settled || played >= adviceMostPlayouts;
  return finished_;
}

}  // namespace conquest
