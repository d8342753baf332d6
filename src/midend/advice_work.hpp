#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/advisor.hpp"

namespace conquest {

// The advisor's work for a front end, in steps a front end can take where it likes (on a thread
// of its own in the window, in a worker in the page): the advice at the question a game's keys
// stop at, refined round by round, and the difficulty of the game's seed. Both draw their dice
// from the advisor's own generators (advisor seed advisor::standardSeed), never the game's.

// The keys of a fast game from the seed the game's keys type (their first line) to the first
// placement: the opening advisor::rateSeed rates, for any seed typed. Empty before the seed's
// line ends.
std::vector<Key> openingOf(std::span<const Key> gameKeys);

// The seed a game's keys type, as a seed=N link types it again (N and Enter): a whole number of at
// most 9 digits that gives the very same opening. Empty for any other (letters, a fraction, keys
// taken back to another number), which no link opens.
std::string seedLinkOf(std::span<const Key> gameKeys);

// The difficulty of the seed a game's keys type, from `advisor::standardPlayouts` playouts of the
// default policy (the figures of --rate-seed), played in rounds so that a front end can stop
// between them.
class SeedRating {
 public:
  // None when the keys type no seed yet.
  static std::optional<SeedRating> of(std::span<const Key> gameKeys, unsigned threads);
  // Plays the next round; true once all the playouts are played.
  bool step();
  advisor::Chance chance() const;
  // The seed as a link types it (seedLinkOf), empty for none.
  const std::string& link() const { return link_; }

 private:
  SeedRating(std::unique_ptr<advisor::Advisor> advisor, std::string link)
      : advisor_(std::move(advisor)), link_(std::move(link)) {}
  std::shared_ptr<advisor::Advisor> advisor_;
  std::string link_;
  std::uint64_t played_ = 0;
};

// The advice at the question a game's keys stop at, refined round by round: the first rounds
// small, so that figures show at once, then larger, until every candidate's interval is within
// a point or a ceiling of playouts is reached.
class AdviceWork {
 public:
  AdviceWork(advisor::Position position, unsigned threads);
  // The position of the question the keys stop at (none: not a question of the human's turn).
  static std::optional<advisor::Position> positionAt(std::span<const Key> gameKeys);
  // Whether two positions of one game are the same question: the same turn and the same keys
  // typed in it (the keys of a line not yet ended are never part of a position).
  static bool sameQuestion(const advisor::Position& a, const advisor::Position& b);

  // Plays the next round; true once the figures are final.
  bool step();
  bool finished() const { return finished_; }
  std::vector<advisor::Estimate> estimates() const { return advisor_->estimates(); }
  const advisor::Position& position() const { return advisor_->position(); }

 private:
  std::shared_ptr<advisor::Advisor> advisor_;
  std::uint64_t round_ = 32;
  bool finished_ = false;
};

// The ceiling of an advice's playouts per candidate, and the interval's half width at which it
// stops sooner.
inline constexpr std::uint64_t adviceMostPlayouts = 20000;
inline constexpr double adviceHalfWidth = 0.01;

}  // namespace conquest
