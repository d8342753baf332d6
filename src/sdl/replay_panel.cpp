/*
 * Composes the replay viewer's panel as one page of rows, afresh on each call. The replay's
 * description and the legend form a top part, a rule and the keys a bottom part, and the log gets
 * the rows between them. Space is given out in that order, top, keys, log, so a low panel loses
 * the log first and then the last rows of keys. The finished page has as many rows as the view.
 */
#include "sdl/replay_panel.hpp"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "sdl/panel_rows.hpp"
#include "view/game_view.hpp"

namespace conquest {

namespace {

// Keys side by side, a blank between them, then what they do: one group, kept on one row.
std::vector<PanelSpan> keysGroup(std::initializer_list<std::pair<const char*, Key>> keys,
                                 const char* does) {
  // Only the labels carry a key; the blanks between them and the words after them are plain text.
  std::vector<PanelSpan> group;
  for (const auto& [label, typed] : keys) {
    if (!group.empty()) group.push_back(textSpan(" "));
    group.push_back(keySpan(label, typed));
  }
  group.push_back(textSpan(does));
  return group;
}

// The viewer's keys, each a span a click types, in three rows where the panel's width holds them.
void addKeyRows(std::vector<PanelRow>& rows, int columns) {
  const auto c = [](char typed) { return Key::character(typed); };
  const auto scan = [](std::uint8_t code) { return Key::scanCode(code); };
  // Each call to addFitted begins a new row, which gives the three rows. In a narrow panel a call
  // breaks between its groups and adds more, so the caller measures the bottom part after it is
  // built.
  addFitted(rows,
            {keysGroup({{"Space", c(' ')}}, " play/pause  "), keysGroup({{"1", c('1')},
                                                                         {"2", c('2')},
                                                                         {"3", c('3')},
                                                                         {"4", c('4')},
                                                                         {"-", c('-')},
                                                                         {"+", c('+')}},
                                                                        " speed")},
            columns);
  addFitted(rows,
            {keysGroup({{"<", scan(scancode::left)}, {">", scan(scancode::right)}}, " turn  "),
             keysGroup({{"Up", scan(scancode::up)}, {"Dn", scan(scancode::down)}}, " cycle  "),
             keysGroup({{",", c(',')}, {".", c('.')}}, " key")},
            columns);
  addFitted(
      rows,
      {keysGroup({{"Home", scan(scancode::home)}, {"End", scan(scancode::end)}}, " start/end  "),
       keysGroup({{"C", c('C')}}, " continue  "), keysGroup({{"Q", c('Q')}}, " leave")},
      columns);
}

}  // namespace

PanelPage composeReplayPanel(const ReplayController& replay, const PanelView& view) {
  // These bounds keep the conversions to unsigned sizes and the iterator ranges below valid for an
  // empty or negative view.
  const int columns = std::max(view.columns, 1);
  const int rowCount = std::max(view.rows, 0);
  const ReplayView described = describeReplay(replay);
  std::vector<PanelRow> top;
  // Two groups, so the state moves whole to the next row where it does not fit beside the heading.
  addFitted(top, {{textSpan(" REPLAY ", PanelStyle::heading)}, {textSpan(" " + described.state)}},
            columns);
  addWrapped(top, described.where, columns, PanelStyle::plain);
  addWrapped(top, described.key, columns, PanelStyle::plain);
  if (!described.step.empty()) addWrapped(top, described.step, columns, PanelStyle::dim);
  top.push_back({});
  addLegendRows(top, described.sides);
  top.push_back({});

  std::vector<PanelRow> bottom{
      {{textSpan(std::string(static_cast<std::size_t>(columns), '-'), PanelStyle::dim)}}};
  addKeyRows(bottom, columns);

  PanelPage page;
  const std::vector<PanelRow> log = logRows(described.log, columns);
  // With 10 rows of top and 4 of bottom, a panel of 40 rows leaves 26 for the log; one of 12 rows
  // shows 2 of the bottom rows and no log.
  const int topRows = std::min(static_cast<int>(top.size()), rowCount);
  const int bottomRows = std::min(static_cast<int>(bottom.size()), rowCount - topRows);
  page.logShown = std::max(rowCount - topRows - bottomRows, 0);
  // Counts the whole log in rows, including those that do not fit.
  page.logRows = static_cast<int>(log.size());
  page.rows.assign(top.begin(), top.begin() + topRows);
  // The newest rows of the log, the last at the bottom.
  const int firstLog = std::max(page.logRows - page.logShown, 0);
  // A log of 50 rows with space for 26 starts at row 24; a shorter log starts at 0.
  for (int r = firstLog; r < page.logRows; ++r)
    page.rows.push_back(log[static_cast<std::size_t>(r)]);
  // Blank rows fill up a short log, 21 of them after 5 rows in a space of 26, so that the keys
  // stay at the bottom.
  for (int r = page.logRows - firstLog; r < page.logShown; ++r) page.rows.push_back({});
  page.rows.insert(page.rows.end(), bottom.begin(), bottom.begin() + bottomRows);
  return page;
}

}  // namespace conquest
