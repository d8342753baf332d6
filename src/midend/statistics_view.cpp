/*
 * Decides what the statistics panel shows and writes it as JSON. The view starts from
 * StatisticsState::shown, where the player's last request outweighs the default, and takes lines
 * and games only while shown and before the end.
 */
#include "midend/statistics_view.hpp"

namespace conquest {

bool isStatisticsKey(char letter, bool control, bool alt, AdviceModifier modifier) {
  // Either case of the letter will do: 'G' - 'A' + 'a' is 'g'.
  if (letter != statisticsKeyLetter && letter != statisticsKeyLetter - 'A' + 'a') return false;
  // The other modifier held as well makes another key, as for the advice key.
  return modifier == AdviceModifier::control ? control && !alt : alt && !control;
}

std::string statisticsKeyName(AdviceModifier modifier) {
  // The string is made first so that + appends the letter; on a bare literal it would move the
  // pointer.
  return std::string(modifier == AdviceModifier::control ? "Ctrl+" : "Alt+") + statisticsKeyLetter;
}

StatisticsView StatisticsState::view(const StatisticsShown& known, bool dealt, bool ended) const {
  const std::vector<std::string>& lines = known.lines;
  StatisticsView view;
  view.keyName = statisticsKeyName(modifier_);
  view.on = shown(!lines.empty(), dealt, ended);
  view.button = view.on ? "hide statistics" : "show statistics";
  if (!view.on || ended) return view;
  // Without lines this is reached only on the player's request, since the default needs a kept
  // game.
  view.heading =
      lines.empty() ? "Your statistics: no game kept yet" : "Your statistics before this game:";
  view.lines = lines;
  view.games = known.games;
  return view;
}

nlohmann::json statisticsViewJson(const StatisticsView& statistics) {
  nlohmann::json games = nlohmann::json::array();
  for (const FinishedGame& game : statistics.games) {
    games.push_back({{"won", game.won}, {"cycles", game.cycles}});
  }
  return {{"keyName", statistics.keyName}, {"button", statistics.button}, {"on", statistics.on},
          {"heading", statistics.heading}, {"lines", statistics.lines},   {"games", games}};
}

}  // namespace conquest
