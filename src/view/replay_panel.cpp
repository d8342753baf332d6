/*
 * Lays out the panel shown beside a replay, with the same rows and spans as the game's panel.
 * composeReplayPanel has describeReplay put the replay's state into words, then places the
 * position and the sides' counts at the top, the viewer's clickable keys at the bottom and the
 * newest log rows in between. The log's height depends on the other two blocks, so both are built
 * before the page is filled. Only the view's columns and rows are used: this log does not scroll.
 */
#include "view/replay_panel.hpp"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

PanelSpan text(std::string words, PanelStyle style = PanelStyle::plain) {
  return PanelSpan{std::move(words), style, std::nullopt, std::nullopt};
}
PanelSpan key(std::string label, Key typed) {
  return PanelSpan{std::move(label), PanelStyle::key, typed, std::nullopt};
}
PanelSpan marker(Side side) {
  return PanelSpan{"", PanelStyle::plain, std::nullopt, side};
}

// Rows of at most `columns` characters, cut at blanks where possible; the rows after the first
// start with a blank.
void addWrapped(std::vector<PanelRow>& rows, std::string_view words, int columns,
                PanelStyle style) {
  // Two columns at least, so that a row with its one-blank indent still has room for a character;
  // with no room the loop would never get on.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 2));
  std::size_t indent = 0;
  for (;;) {
    const std::size_t room = width - indent;
    if (words.size() <= room) {
      std::string row(indent, ' ');
      row += words;
      rows.push_back({{text(std::move(row), style)}});
      return;
    }
    // "alpha beta gamma" in 10 columns finds the blank at position 10 and gives "alpha beta", then
    // " gamma". Without a usable blank the words are cut at the full room.
    std::size_t cut = words.rfind(' ', room);
    if (cut == std::string_view::npos || cut == 0) cut = room;
    std::string row(indent, ' ');
    row += words.substr(0, cut);
    rows.push_back({{text(std::move(row), style)}});
    words.remove_prefix(cut);
    while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
    if (words.empty()) return;
    indent = 1;
  }
}

std::vector<PanelRow> logRows(std::span<const LogLine> log, int columns) {
  std::vector<PanelRow> rows;
  for (const LogLine& line : log) {
    switch (line.kind) {
      case LogLine::Kind::cycle:
        rows.push_back({{text(line.text, PanelStyle::dim)}});
        break;
      case LogLine::Kind::turn: {
        const Side side = line.side.value_or(Side::commonMarket);
        std::string title(1, ' ');
        title += namesOf(side).heading;
        // Both pads and cuts, so with the blank and the marker before it the heading fills the row
        // exactly, from two columns up.
        title.resize(static_cast<std::size_t>(std::max(columns - 2, 0)), ' ');
        rows.push_back(
            {{text(" ", PanelStyle::heading), marker(side), text(title, PanelStyle::heading)}});
        break;
      }
      case LogLine::Kind::message:
        addWrapped(rows, line.text, columns, PanelStyle::plain);
        break;
      case LogLine::Kind::note:
        addWrapped(rows, line.text, columns, PanelStyle::dim);
        break;
    }
  }
  return rows;
}

// Keys side by side, a blank between them, then what they do.
PanelRow keysRow(std::initializer_list<std::pair<const char*, Key>> keys, const char* does) {
  PanelRow row;
  for (const auto& [label, typed] : keys) {
    if (!row.spans.empty()) row.spans.push_back(text(" "));
    row.spans.push_back(key(label, typed));
  }
  row.spans.push_back(text(does));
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
  // Joined rows are neither wrapped nor cut to the panel's width. This one takes 35 columns and
  // the two below 30 and 39, so all fit in PanelView's default of 40; longer words need counting
  // again.
  play.spans.insert(play.spans.end(), speed.spans.begin(), speed.spans.end());
  rows.push_back(std::move(play));
  // The labels show signs, but a click types the left and right arrow keys.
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

PanelPage composeReplayPanel(const ReplayController& replay, const PanelView& view) {
  const int columns = std::max(view.columns, 1);
  const int rowCount = std::max(view.rows, 0);
  const ReplayView described = describeReplay(replay);
  std::vector<PanelRow> top;
  top.push_back({{text(" REPLAY ", PanelStyle::heading), text(" " + described.state)}});
  // These two may wrap, so the height of the top changes with the panel's width and is measured
  // only once it is complete.
  addWrapped(top, described.where, columns, PanelStyle::plain);
  addWrapped(top, described.key, columns, PanelStyle::plain);
  top.push_back({});
  for (const LegendLine& side : described.sides) {
    std::string title(sideTitle(side.side));
    title.resize(14, ' ');
    std::string count(1, ' ');
    count += std::to_string(side.countries);
    top.push_back({{text(title), marker(side.side), text(std::move(count))}});
  }
  top.push_back({});

  std::vector<PanelRow> bottom{
      {{text(std::string(static_cast<std::size_t>(columns), '-'), PanelStyle::dim)}}};
  addKeyRows(bottom);

  PanelPage page;
  const std::vector<PanelRow> log = logRows(described.log, columns);
  // The top is served first, then the key rows, and the log gets the rest: 34 rows with 9 at the
  // top and 4 at the bottom leave it 21. In a low panel the log vanishes first, then the key rows
  // from the last one up.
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
