/*
 * Words the advisor's figures for the panel, the page and a screen reader. The front end hands in
 * estimates and a seed's rating, AdviceState keeps them, and view() combines them with the
 * follower's question and turn into an AdviceView, which adviceJson turns into JSON. The view is
 * built anew at each call and also tells the front end, through its wanted and rateSeed flags,
 * which work to do next.
 */
#include "midend/advice_view.hpp"

#include <cmath>

#include "advisor/position.hpp"

namespace conquest {

namespace {

// A share in whole points, or in tenths of a point (`tenths`).
std::string percent(double share, bool tenths) {
  // A share of 0.43 gives "43". In tenths, 0.056 becomes 56 thousandths, and the division and
  // remainder by 10 make "5.6" of it, so a round value keeps its ".0".
  if (!tenths) return std::to_string(static_cast<int>(std::lround(share * 100)));
  const long value = std::lround(share * 1000);
  return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

}  // namespace

bool isAdviceKey(char letter, bool control, bool alt, AdviceModifier modifier) {
  // Subtracting 'A' and adding 'a' gives the small letter, so the key works with or without Shift
  // or Caps Lock.
  if (letter != adviceKeyLetter && letter != adviceKeyLetter - 'A' + 'a') return false;
  // The other modifier held as well makes another key (Ctrl+Alt+A is the desktop's).
  return modifier == AdviceModifier::control ? control && !alt : alt && !control;
}

std::string adviceKeyName(AdviceModifier modifier) {
  return std::string(modifier == AdviceModifier::control ? "Ctrl+" : "Alt+") + adviceKeyLetter;
}

// The upper bound picks the precision for all three figures, so they can be compared: 0.056 with
// bounds 0.047 and 0.066 reads "5.6% (4.7-6.6%)". An upper bound of exactly 0.1 already gives
// whole points.
std::string shareWords(const advisor::Chance& chance) {
  // Below 10 %, whole points would round a tight interval to nothing ("1 % (1-1 %)").
  const bool tenths = chance.high < 0.1;
  return percent(chance.chance, tenths) + "% (" + percent(chance.low, tenths) + "-" +
         percent(chance.high, tenths) + "%)";
}

// The test for tenths must stay the same as in shareWords, or the figures heard would differ from
// those seen.
std::string shareHeard(const advisor::Chance& chance) {
  const bool tenths = chance.high < 0.1;
  return percent(chance.chance, tenths) + " percent, between " + percent(chance.low, tenths) +
         " and " + percent(chance.high, tenths) + " percent";
}

std::string chanceWords(const advisor::Chance& chance) {
  return shareWords(chance) + ", " + std::to_string(chance.playouts) + " playouts";
}

std::string ratingWords(const advisor::Chance& chance) {
  return "won " + shareWords(chance) + " of " + std::to_string(chance.playouts) + " games";
}

// Replaces the earlier figures as a whole. An empty list makes view() say that the answers are
// being weighed, so it has to be handed in when the question changes, or the old figures stay on
// show.
void AdviceState::known(std::vector<advisor::Estimate> estimates, bool finished) {
  estimates_ = std::move(estimates);
  finished_ = finished;
}

void AdviceState::seedRated(const advisor::Chance& chance, std::string link) {
  seed_ = chance;
  link_ = std::move(link);
}

// Fills the view in stages and returns as soon as the rest does not apply, leaving the remaining
// fields at their defaults. The seed's part comes before the test of on_, so a rating shows even
// while the advice is hidden.
AdviceView AdviceState::view(const GameFollower& follower, bool ended) const {
  AdviceView view;
  view.keyName = adviceKeyName(modifier_);
  view.on = on_;
  view.button = on_ ? "hide advice" : "show advice";
  const std::optional<Question> question = follower.question();
  // The seed is typed once the game has gone past its question; its difficulty is asked for once.
  view.rateSeed = !seed_ && !ended && follower.dealt();
  if (seed_) {
    const std::string share = shareWords(*seed_);
    view.seedLine = "Seed: " + ratingWords(*seed_);
    view.seedShort = "seed: " + share;
    view.seedHeard =
        "won " + shareHeard(*seed_) + ", of " + std::to_string(seed_->playouts) + " games";
    if (!link_.empty()) {
      view.seedLink = "?seed=" + link_;
      view.seedLinkWords = "Link to seed " + link_;
    }
  }
  if (!on_) return view;
  // The test of question has to stand before *question, which may not be read when no question is
  // open.
  view.wanted =
      !ended && question && advisor::isTurnQuestion(*question) && follower.turn() == Side::human;
  if (!view.wanted) {
    view.heading = ended ? "Advice: the game is over" : "Advice: at the questions of your turn";
    return view;
  }
  if (estimates_.empty()) {
    view.heading = "Advice: weighing the answers...";
    return view;
  }
  // The chance of winning the whole game after each answer; the best is marked.
  std::size_t best = 0;
  // Strictly greater, so the first of several equal chances keeps the mark. The lines themselves
  // stay in the order of estimates_.
  for (std::size_t i = 1; i < estimates_.size(); ++i) {
    if (estimates_[i].chance.chance > estimates_[best].chance.chance) best = i;
  }
  view.heading = finished_ ? "Your chance of winning the game after:"
                           : "Your chance of winning the game after (refining):";
  view.columns = "the chance (95% interval), playouts";
  for (std::size_t i = 0; i < estimates_.size(); ++i) {
    const advisor::Estimate& estimate = estimates_[i];
    // The values fill AdviceLine by position, so they must follow the order of its fields.
    view.lines.push_back({(i == best ? "* " : "  ") + estimate.answer.label +
                              (estimate.answer.byPolicy ? " (policy)" : ""),
                          chanceWords(estimate.chance), shareWords(estimate.chance),
                          estimate.chance.playouts, estimate.answer.byPolicy,
                          (i == best ? "the best, " : "") + estimate.answer.label +
                              (estimate.answer.byPolicy ? ", the default policy's answer" : "") +
                              ": " + shareHeard(estimate.chance) + ", from " +
                              std::to_string(estimate.chance.playouts) + " playouts"});
  }
  return view;
}

nlohmann::json adviceJson(const AdviceView& advice) {
  // Made an array explicitly, because a default json value would be sent as null when there are no
  // lines.
  nlohmann::json lines = nlohmann::json::array();
  for (const AdviceLine& line : advice.lines) {
    lines.push_back({{"answer", line.answer},
                     {"figures", line.figures},
                     {"share", line.share},
                     {"playouts", line.playouts},
                     {"byPolicy", line.byPolicy},
                     {"heard", line.heard}});
  }
  return {{"keyName", advice.keyName},
          {"button", advice.button},
          {"on", advice.on},
          {"wanted", advice.wanted},
          {"heading", advice.heading},
          {"columns", advice.columns},
          {"lines", lines},
          {"rateSeed", advice.rateSeed},
          {"seedLine", advice.seedLine},
          {"seedShort", advice.seedShort},
          {"seedHeard", advice.seedHeard},
          {"seedLink", advice.seedLink},
          {"seedLinkWords", advice.seedLinkWords}};
}

}  // namespace conquest
