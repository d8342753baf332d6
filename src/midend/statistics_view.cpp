#include "midend/statistics_view.hpp"

namespace conquest {

bool isStatisticsKey(char letter, bool control, bool alt, AdviceModifier modifier) {
  if (letter != statisticsKeyLetter && letter != statisticsKeyLetter - 'A' + 'a') return false;
  // The other modifier held as well makes another key, as for the advice key.
  return modifier == AdviceModifier::control ? control && !alt : alt && !control;
}

std::string statisticsKeyName(AdviceModifier modifier) {
  return std::string(modifier == AdviceModifier::control ? "Ctrl+" : "Alt+") + statisticsKeyLetter;
}

StatisticsView StatisticsState::view(const std::vector<std::string>& lines, bool dealt,
                                     bool ended) const {
  StatisticsView view;
  view.keyName = statisticsKeyName(modifier_);
  view.on = shown(!lines.empty(), dealt, ended);
  view.button = view.on ? "hide statistics" : "show statistics";
  if (!view.on || ended) return view;
  view.heading =
      lines.empty() ? "Your statistics: no game kept yet" : "Your statistics before this game:";
  view.lines = lines;
  return view;
}

nlohmann::json statisticsViewJson(const StatisticsView& statistics) {
  return {{"keyName", statistics.keyName},
          {"button", statistics.button},
          {"on", statistics.on},
          {"heading", statistics.heading},
          {"lines", statistics.lines}};
}

}  // namespace conquest
