/*
 * Answers two requests with one line of JSON on standard output: the chance of each answer where a
 * key script stops, and the chance from a seed's opening. Both fill an ordered object, hand the
 * chances to putChance and end in print, so a request refused before that writes to standard error
 * only. The returned int is the exit status.
 */
#include "app/advice_command.hpp"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "advisor/advisor.hpp"
#include "session/key_script.hpp"

namespace conquest {

namespace {

std::string_view questionName(Question question) {
  switch (question) {
    case Question::placement:
      return "placement";
    case Question::actionMenu:
      return "actionMenu";
    case Question::attackTarget:
      return "attackTarget";
    case Question::attackSource:
      return "attackSource";
    case Question::goAgain:
      return "goAgain";
    case Question::moveInCount:
      return "moveInCount";
    case Question::moveOrigin:
      return "moveOrigin";
    case Question::moveDestination:
      return "moveDestination";
    case Question::moveCount:
      return "moveCount";
    // positionOf has already refused the questions of the opening, so only a question of the turn
    // without a case above would end here.
    default:
      return "other";
  }
}

// A share rounded to 4 decimal places (0.01 points), finer than any interval here.
double rounded(double share) {
  // For example 0.52347 becomes 5234.7, then 5235, then 0.5235.
  return std::round(share * 1e4) / 1e4;
}

// An ordered_json keeps the order of insertion, so these lines fix the order of the fields in the
// output.
void putChance(nlohmann::ordered_json& object, const advisor::Chance& chance) {
  object["chance"] = rounded(chance.chance);
  object["low"] = rounded(chance.low);
  object["high"] = rounded(chance.high);
  object["playouts"] = chance.playouts;
}

int print(const nlohmann::ordered_json& object, const char* option) {
  // Flushed before the test, since a failed write may only show when the buffer is emptied.
  std::cout << object.dump() << '\n' << std::flush;
  if (!std::cout) {
    std::fprintf(stderr, "conquest: %s: cannot write to standard output\n", option);
    return exitOutputFailed;
  }
  return exitDone;
}

}  // namespace

int printAdvice(const AdviceRequest& request) {
  std::vector<Key> keys;
  std::string error;
  if (!loadKeyScript(request.keysFile, keys, error)) {
    std::fprintf(stderr, "conquest: --advise: %s\n", error.c_str());
    return exitBadInput;
  }
  std::string why;
  std::optional<advisor::Position> position = advisor::positionOf(keys, why);
  if (!position) {
    std::fprintf(stderr, "conquest: --advise: %s: %s\n", request.keysFile.c_str(), why.c_str());
    return exitBadInput;
  }
  nlohmann::ordered_json advice;
  advice["question"] = questionName(position->question);
  advice["cycle"] = position->atQuestion.cyclesBegun;
  // The position is moved away here, so its question and cycle have to be read first.
  advisor::Advisor advisor(std::move(*position), advisor::standardSeed);
  advisor.refine(static_cast<std::uint64_t>(request.playouts));
  advice["candidates"] = nlohmann::ordered_json::array();
  for (const advisor::Estimate& estimate : advisor.estimates()) {
    nlohmann::ordered_json candidate;
    candidate["answer"] = estimate.answer.script;
    candidate["label"] = estimate.answer.label;
    candidate["policy"] = estimate.answer.byPolicy;
    candidate["refused"] = estimate.answer.refused;
    putChance(candidate, estimate.chance);
    advice["candidates"].push_back(candidate);
  }
  return print(advice, "--advise");
}

int printSeedRating(const AdviceRequest& request) {
  nlohmann::ordered_json rating;
  rating["seed"] = request.seed;
  // No file is read, so the exit status comes from print alone.
  putChance(rating, advisor::rateSeed(request.seed, static_cast<std::uint64_t>(request.playouts),
                                      advisor::standardSeed));
  return print(rating, "--rate-seed");
}

}  // namespace conquest
