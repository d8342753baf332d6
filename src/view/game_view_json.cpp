/*
 * Turns the finished description of the game and its log into JSON values. gameViewJson builds the
 * whole state anew on each call and keeps nothing; small helpers turn sides, the question and the
 * end into their parts, with null for an optional part that is absent. The log travels apart from
 * it, through LogChanges::next, which wraps logLineJson and remembers between calls what it has
 * sent. One LogChanges therefore serves one receiver, and its results must arrive in order, since
 * the next call builds on them.
 */
#include "view/game_view_json.hpp"

#include <algorithm>

#include "report/dump.hpp"
#include "view/spoken.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

using nlohmann::json;

// No side becomes null rather than an empty name, so the receiver can test for it, as with a
// country before the deal.
json sideJson(const std::optional<Side>& side) {
  return side ? json(sideName(*side)) : json(nullptr);
}

// Unlike sideJson, gives an empty string for no side, so the value can be shown as text without a
// test.
std::string titleOf(const std::optional<Side>& side) {
  return side ? std::string(namesOf(*side).title) : std::string();
}

json questionJson(const QuestionLine& question) {
  // Made an array explicitly: a default json value is null, and that is what would be sent if
  // nothing were pushed.
  json keys = json::array();
  for (const KeyWord& key : question.keys) {
    // The name falls back to label and words, "A attack", when the key has no text of its own for
    // listeners.
    keys.push_back({{"label", key.label},
                    {"code", key.key.code},
                    {"scan", key.key.scan},
                    {"words", key.words},
                    {"name", key.heard.empty() ? key.label + " " + key.words
                                               : "Press " + key.label + " " + key.heard}});
  }
  // "click" is null when a click types nothing; an object with an empty suffix still means that a
  // click types the number alone.
  return {{"words", question.words},
          {"keys", keys},
          {"spoken", question.spoken},
          {"click",
           question.clickTypesCountry ? json{{"suffix", question.clickSuffix}} : json(nullptr)}};
}

json endJson(const EndLine& end) {
  json chart = json::array();
  for (const CycleCounts& counts : end.chart) {
    // Each row is a plain array whose order must match chartColumns below: the cycle, then human,
    // soviet and market. chartSides keeps the same order without the cycle.
    chart.push_back({counts.cycle, counts.human, counts.soviet, counts.market});
  }
  return {{"winner", sideJson(end.winner)},
          {"cycles", end.cycles},
          {"sentence", end.sentence},
          {"detail", end.detail},
          {"chartCaption", "Countries per cycle"},
          {"chartColumns",
           {"Cycle", namesOf(Side::human).title, namesOf(Side::sovietBlock).title,
            namesOf(Side::commonMarket).title}},
          {"chartSides",
           {sideName(Side::human), sideName(Side::sovietBlock), sideName(Side::commonMarket)}},
          {"chart", chart},
          {"chartTop", end.chartTop}};
}

}  // namespace

json gameViewJson(const GameView& view) {
  json legend = json::array();
  for (const LegendLine& line : view.legend) {
    legend.push_back(
        {{"side", sideName(line.side)},
         {"marker", line.marker},
         {"spoken", std::string(line.title) + ", " + std::string(namesOf(line.side).markerName) +
                        ": " + line.countriesText},
         {"title", line.title},
         {"countries", line.countriesText},
         {"plays", line.plays}});
  }
  json continents = json::array();
  for (const ContinentLine& line : view.continents) {
    continents.push_back({{"number", line.number},
                          {"holder", sideJson(line.holder)},
                          {"words", line.words},
                          {"heard", line.heard}});
  }
  json board = json::array();
  for (const CountryLine& line : view.board) {
    board.push_back({{"number", std::to_string(line.number)},
                     {"owner", titleOf(line.owner)},
                     {"side", sideJson(line.owner)},
                     {"armies", line.armiesText},
                     {"continent", std::to_string(line.continent)},
                     {"neighbours", line.neighboursText},
                     {"neighboursHeld", line.neighboursHeld},
                     {"around", line.neighbours},
                     {"words", line.words},
                     {"heard", line.heard}});
  }
  // Stays null unless an attack is in view.
  json attack = nullptr;
  if (view.attack) {
    attack = {{"from", view.attack->from},
              {"to", view.attack->to},
              {"underWay", view.attack->underWay},
              {"words", view.attack->words}};
  }
  json attacks = json::array();
  json attacksHeard = json::array();
  // Both arrays are filled in the same pass, so an index means the same attack in each, and the
  // order of view.attacks is kept.
  for (const OddsLine& line : view.attacks) {
    attacks.push_back(line.words);
    attacksHeard.push_back(line.heard);
  }
  return {{"legend", legend},
          {"dealt", view.dealt},
          {"continents", continents},
          {"question", view.question ? questionJson(*view.question) : json(nullptr)},
          {"playing", view.playing},
          {"playingHeard", view.playingHeard},
          {"board", board},
          {"attack", attack},
          {"end", view.end ? endJson(*view.end) : json(nullptr)},
          {"refusal", view.refusal},
          {"notes", view.notes},
          {"odds", view.odds ? json(view.odds->words) : json(nullptr)},
          {"pointedOdds", view.pointedOdds},
          {"attacks", attacks},
          {"attacksHeard", attacksHeard},
          {"hints", view.hints},
          {"clicks", view.clicks}};
}

json logLineJson(const LogLine& line) {
  // Any kind other than the three tested goes out as "message".
  const char* kind = line.kind == LogLine::Kind::cycle  ? "cycle"
                     : line.kind == LogLine::Kind::turn ? "turn"
                     : line.kind == LogLine::Kind::note ? "note"
                                                        : "message";
  return {{"id", line.serial},
          {"kind", kind},
          {"text", line.text},
          {"spoken", spokenLine(line)},
          {"side", sideJson(line.side)},
          {"open", line.open},
          {"forListeners", line.forListeners}};
}

json LogChanges::next(std::span<const LogLine> lines, std::size_t limit) {
  // The first line to send: the oldest open one sent before, or the first one never sent.
  std::uint64_t from = lastSent_ + 1;
  for (const std::uint64_t serial : openSent_) from = std::min(from, serial);
  const auto first = std::lower_bound(
      lines.begin(), lines.end(), from,
      [](const LogLine& line, std::uint64_t serial) { return line.serial < serial; });
  json sent = json::array();
  json removed = json::array();
  std::vector<std::uint64_t> open;
  const std::size_t fresh = static_cast<std::size_t>(
      lines.end() - std::upper_bound(lines.begin(), lines.end(), lastSent_,
                                     [](std::uint64_t serial, const LogLine& line) {
                                       return serial < line.serial;
                                     }));
  // The test keeps the unsigned subtraction from wrapping when there are fewer new lines than the
  // limit.
  std::size_t skipped = fresh > limit ? fresh - limit : 0;
  for (auto line = first; line != lines.end(); ++line) {
    // A line closed before and sent already has not changed: lines change only while open.
    const bool wasOpen =
        std::find(openSent_.begin(), openSent_.end(), line->serial) != openSent_.end();
    if (line->serial <= lastSent_ && !wasOpen) continue;
    // New lines come oldest first, so the skips use up the oldest. A skipped line still raises
    // lastSent_, so later calls count it as sent. Lines resent because they were open don't count
    // against the limit.
    if (!wasOpen && skipped > 0) {
      --skipped;
      lastSent_ = std::max(lastSent_, line->serial);
      continue;
    }
    sent.push_back(logLineJson(*line));
    // A line that has closed since the last call is sent one final time and not remembered, so it
    // is not sent again.
    if (line->open) open.push_back(line->serial);
    lastSent_ = std::max(lastSent_, line->serial);
  }
  // Reads the old openSent_, so it must run before the list is replaced below. Only lines last
  // sent while open are checked for removal.
  for (const std::uint64_t serial : openSent_) {
    const auto at =
        std::lower_bound(lines.begin(), lines.end(), serial,
                         [](const LogLine& line, std::uint64_t s) { return line.serial < s; });
    // The search stops at the first serial not below the one sought, so a different serial there,
    // or the end, means the line is gone.
    if (at == lines.end() || at->serial != serial) removed.push_back(serial);
  }
  openSent_ = std::move(open);
  return {{"lines", sent}, {"removed", removed}};
}

}  // namespace conquest
