/*
 * Writes the advisor's estimates and a seed's rating as JSON text, reads them back, and works out
 * a date's seed. Only the counts travel, not the interval: both readers pass them through one
 * check, which has the advisor compute the chance again. Text that does not parse gives an empty
 * result, not an exception.
 */
#include "midend/advice_json.hpp"

#include <nlohmann/json.hpp>

namespace conquest {

namespace {

using nlohmann::json;

// Refuses counts that are absent, negative or fractional, since the parser marks only whole
// numbers from 0 up as unsigned: 5 passes, -5 and 5.0 do not. More wins than playouts are refused
// too, while 0 of 0 goes on to the advisor.
std::optional<advisor::Chance> chanceOf(const json& counts) {
  if (!counts.is_object() || !counts.contains("wins") || !counts.contains("playouts") ||
      !counts["wins"].is_number_unsigned() || !counts["playouts"].is_number_unsigned()) {
    return std::nullopt;
  }
  const auto wins = counts["wins"].get<std::uint64_t>();
  const auto playouts = counts["playouts"].get<std::uint64_t>();
  if (wins > playouts) return std::nullopt;
  return advisor::chanceOf(wins, playouts);
}

}  // namespace

std::string estimatesJson(const std::vector<advisor::Estimate>& estimates) {
  json list = json::array();
  for (const advisor::Estimate& estimate : estimates) {
    list.push_back({{"label", estimate.answer.label},
                    {"byPolicy", estimate.answer.byPolicy},
                    {"wins", estimate.chance.wins},
                    {"playouts", estimate.chance.playouts}});
  }
  return list.dump();
}

// All or nothing: one bad item discards the whole list. An empty array is valid and gives an empty
// vector, which differs from nullopt.
std::optional<std::vector<advisor::Estimate>> estimatesFromJson(const std::string& text) {
  // With exceptions turned off, bad text becomes a discarded value, which is no array and so fails
  // the next test.
  const json list = json::parse(text, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  std::vector<advisor::Estimate> estimates;
  for (const json& item : list) {
    // This comes first because it also proves that the item is an object, which the lookups by
    // name below rely on.
    const std::optional<advisor::Chance> chance = chanceOf(item);
    if (!chance || !item.contains("label") || !item["label"].is_string() ||
        !item.contains("byPolicy") || !item["byPolicy"].is_boolean()) {
      return std::nullopt;
    }
    advisor::Estimate estimate;
    estimate.answer.label = item["label"].get<std::string>();
    estimate.answer.byPolicy = item["byPolicy"].get<bool>();
    estimate.chance = *chance;
    estimates.push_back(std::move(estimate));
  }
  return estimates;
}

std::string chanceJson(const advisor::Chance& chance, const std::string& link) {
  json rating{{"wins", chance.wins}, {"playouts", chance.playouts}};
  if (!link.empty()) rating["seed"] = link;
  return rating.dump();
}

std::string linkFromJson(const std::string& text) {
  const json rating = json::parse(text, nullptr, false);
  if (!rating.is_object() || !rating.contains("seed") || !rating["seed"].is_string()) return {};
  return rating["seed"].get<std::string>();
}

std::optional<advisor::Chance> chanceFromJson(const std::string& text) {
  return chanceOf(json::parse(text, nullptr, false));
}

int seedOfTheDay(int year, int month, int day) {
  // splitmix64 of the date as one number (20270103), so that neighbouring days are far apart.
  std::uint64_t x = static_cast<std::uint64_t>(year) * 10000 +
                    static_cast<std::uint64_t>(month) * 100 + static_cast<std::uint64_t>(day);
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The remainder is taken while x is still unsigned, so it cannot be negative and fits an int.
  return static_cast<int>(x % 100000);
}

}  // namespace conquest
