#include "view/replay_panel.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "view/game_view.hpp"
#include "view/panel_rows.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

std::string speedText(ReplaySpeed speed) {
  switch (speed) {
    case ReplaySpeed::asPlayed:
      return "as played";
    case ReplaySpeed::times4:
      return "4x";
    case ReplaySpeed::times16:
      return "16x";
    case ReplaySpeed::atOnce:
      return "at once";
  }
  return {};
}

// Keys side by side, a blank between them, then what they do.
PanelRow keysRow(std::initializer_list<std::pair<const char*, Key>> keys, const char* does) {
  PanelRow row;
  for (const auto& [label, typed] : keys) {
    if (!row.spans.empty()) row.spans.push_back(textSpan(" "));
    row.spans.push_back(keySpan(label, typed));
  }
  row.spans.push_back(textSpan(does));
  return row;
}

// The viewer's keys, each a span a click types.
void addKeyRows(std::vector<PanelRow>& rows) {
  const auto c = [](char typed) { return Key::character(typed); };
  const auto scan = [](std::uint8_t code) { return Key::scanCode(code); };
  PanelRow play = keysRow({{"Space", c(' ')}}, " play/pause  ");
  PanelRow speed = keysRow(
      {{"1", c('1')}, {"2", c('2')}, {"3", c('3')}, {"4", c('4')}, {"-", c('-')}, {"+", c('+')}},
      " speed");
  play.spans.insert(play.spans.end(), speed.spans.begin(), speed.spans.end());
  rows.push_back(std::move(play));
  PanelRow steps = keysRow({{"<", scan(scancode::left)}, {">", scan(scancode::right)}}, " turn  ");
  for (PanelRow more :
       {keysRow({{"Up", scan(scancode::up)}, {"Dn", scan(scancode::down)}}, " cycle  "),
        keysRow({{",", c(',')}, {".", c('.')}}, " key")}) {
    steps.spans.insert(steps.spans.end(), more.spans.begin(), more.spans.end());
  }
  rows.push_back(std::move(steps));
  PanelRow ends =
      keysRow({{"Home", scan(scancode::home)}, {"End", scan(scancode::end)}}, " start/end  ");
  for (PanelRow more :
       {keysRow({{"C", c('C')}}, " continue  "), keysRow({{"Q", c('Q')}}, " leave")}) {
    ends.spans.insert(ends.spans.end(), more.spans.begin(), more.spans.end());
  }
  rows.push_back(std::move(ends));
}

}  // namespace

std::string replayWhereText(const ReplayController& replay) {
  const ReplayFrame& frame = replay.current();
  if (frame.cycle == 0) return "the start-up";
  std::string words = "cycle " + std::to_string(frame.cycle);
  if (frame.turn) words += ", " + std::string(namesOf(*frame.turn).heading);
  return words;
}

std::string replayKeyText(const ReplayController& replay) {
  const ReplayFrame& frame = replay.current();
  const ReplayFrames& frames = replay.frames();
  std::string words =
      "key " + std::to_string(frame.keys) + " of " + std::to_string(frames.keysTaken());
  if (!frame.isPosition()) return words + " (a pause)";
  if (replay.frame() != frames.last()) return words;
  const Outcome outcome = frames.outcome();
  if (outcome.ending == Ending::victory && outcome.winner) {
    return words + ": " + winnerText(*outcome.winner);
  }
  if (outcome.ending == Ending::cycleLimit) return words + ": the cycle limit";
  return words + ": the end";
}

PanelPage composeReplayPanel(const ReplayController& replay, const PanelView& view) {
  const int columns = std::max(view.columns, 1);
  const int rowCount = std::max(view.rows, 0);
  std::vector<PanelRow> top;
  std::string state = replay.playing() ? "playing" : "paused";
  top.push_back({{textSpan(" REPLAY ", PanelStyle::heading),
                  textSpan(" " + state + ", " + speedText(replay.speed()))}});
  addWrapped(top, replayWhereText(replay), columns, PanelStyle::plain);
  addWrapped(top, replayKeyText(replay), columns, PanelStyle::plain);
  top.push_back({});
  const ReplayFrame& frame = replay.current();
  addLegendRows(top, describeLegend(replay.game().world, frame.cycle >= 1, frame.turn));
  top.push_back({});

  std::vector<PanelRow> bottom{
      {{textSpan(std::string(static_cast<std::size_t>(columns), '-'), PanelStyle::dim)}}};
  addKeyRows(bottom);

  PanelPage page;
  const std::vector<PanelRow> log = logRows(replay.log().lines(), columns);
  const int topRows = std::min(static_cast<int>(top.size()), rowCount);
  const int bottomRows = std::min(static_cast<int>(bottom.size()), rowCount - topRows);
  page.logShown = std::max(rowCount - topRows - bottomRows, 0);
  page.logRows = static_cast<int>(log.size());
  page.rows.assign(top.begin(), top.begin() + topRows);
  // The newest rows of the log, the last at the bottom.
  const int firstLog = std::max(page.logRows - page.logShown, 0);
  for (int r = firstLog; r < page.logRows; ++r)
    page.rows.push_back(log[static_cast<std::size_t>(r)]);
  for (int r = page.logRows - firstLog; r < page.logShown; ++r) page.rows.push_back({});
  page.rows.insert(page.rows.end(), bottom.begin(), bottom.begin() + bottomRows);
  return page;
}

}  // namespace conquest
