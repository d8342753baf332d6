/*
 * Builds the text of the game's panel as rows of styled spans, and finds which key a click on
 * those rows types. composePanel reads the followed game and its message log, then stacks a legend
 * or end summary, a window onto the wrapped log and a four-row foot. Small builders make the
 * spans, wrapping helpers turn long words into rows, and keyHints supplies the clickable keys of
 * the open question. keyAt walks the finished spans by their widths, so a page has to be drawn
 * just as its spans are laid out for clicks to hit the right key.
 */
#include "view/panel_content.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "game/game.hpp"
#include "world/continents.hpp"
#include "world/side_names.hpp"

namespace conquest {

namespace {

constexpr std::array<Side, 3> sides{Side::human, Side::sovietBlock, Side::commonMarket};

PanelSpan text(std::string words, PanelStyle style = PanelStyle::plain) {
  return PanelSpan{std::move(words), style, std::nullopt, std::nullopt};
}
PanelSpan key(std::string label, Key typed) {
  return PanelSpan{std::move(label), PanelStyle::key, typed, std::nullopt};
}
// The text stays empty because the marker itself fills the cell: PanelSpan::width() counts it as
// 1, which keeps the columns of later spans right.
PanelSpan marker(Side side) {
  return PanelSpan{"", PanelStyle::plain, std::nullopt, side};
}

// Fills up with blanks but never cuts, so words longer than `width` push what follows to the
// right.
std::string padded(std::string words, std::size_t width) {
  if (words.size() < width) words.append(width - words.size(), ' ');
  return words;
}

// A continent's members as ranges: "1-10", "15 16 21-23 29 30".
std::string membersText(const Continent& continent) {
  std::vector<int> members(continent.members.begin(),
                           continent.members.begin() + continent.memberCount);
  std::sort(members.begin(), members.end());
  std::string words;
  // `i` starts a run of consecutive numbers and `end` is the index of its last one. For 15 16 21
  // 22 23 the first run ends one past its start and gives "15 16"; the second ends two past it and
  // gives "21-23".
  for (std::size_t i = 0; i < members.size();) {
    std::size_t end = i;
    while (end + 1 < members.size() && members[end + 1] == members[end] + 1) ++end;
    if (!words.empty()) words += ' ';
    words += std::to_string(members[i]);
    if (end >= i + 2) {
      words += std::string("-").append(std::to_string(members[end]));
    } else if (end == i + 1) {
      words += std::string(" ").append(std::to_string(members[end]));
    }
    i = end + 1;
  }
  return words;
}

// The side that owns the whole continent; none as soon as a member differs from the first, or when
// the first has no side's code. members[0] is read without a check, so a continent needs at least
// one member.
std::optional<Side> holderOf(const WorldTable& world, const Continent& continent) {
  const std::optional<Side> first = sideOf(world.owner(continent.members[0]));
  if (!first) return std::nullopt;
  for (int i = 1; i < continent.memberCount; ++i) {
    if (sideOf(world.owner(continent.members[static_cast<std::size_t>(i)])) != first) {
      return std::nullopt;
    }
  }
  return first;
}

// Splits words into rows of at most `columns` characters, at blanks where it can; the rows after
// the first start with `indent` blanks.
std::vector<std::string> wrapped(const std::string& words, int columns, int indent) {
  std::vector<std::string> rows;
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
  // Very narrow panels give up the indent: with an indent of 1, a width of 6 leaves later rows 5
  // characters, while a width of 5 keeps all 5 and gets no blank.
  const std::size_t inner = width > static_cast<std::size_t>(indent) + 4
                                ? width - static_cast<std::size_t>(indent)
                                : width;
  std::string rest = words;
  std::size_t limit = width;
  while (rest.size() > limit) {
    // A blank exactly at `limit` still counts, since the row then holds the `limit` characters
    // before it. With no blank, or only one at the very start, the words are cut hard at the
    // limit, so `rest` shrinks in each round.
    std::size_t cut = rest.rfind(' ', limit);
    if (cut == std::string::npos || cut == 0) cut = limit;
    rows.push_back(rest.substr(0, cut));
    rest = rest.substr(cut);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    limit = inner;
  }
  rows.push_back(rest);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (inner != width) rows[i].insert(0, static_cast<std::size_t>(indent), ' ');
  }
  return rows;
}

PanelRow rowOf(std::vector<PanelSpan> spans) {
  return PanelRow{std::move(spans)};
}

void addWrapped(std::vector<PanelRow>& rows, const std::string& words, int columns,
                PanelStyle style = PanelStyle::plain) {
  for (std::string& line : wrapped(words, columns, 1)) rows.push_back(rowOf({text(line, style)}));
}

// One entry can give several rows, so the panel's scrolling counts the rows made here and not the
// log's entries.
std::vector<PanelRow> logRowsOf(const std::vector<LogLine>& log, int columns) {
  std::vector<PanelRow> rows;
  for (const LogLine& line : log) {
    switch (line.kind) {
      case LogLine::Kind::cycle:
        rows.push_back(rowOf({text(line.text, PanelStyle::dim)}));
        break;
      case LogLine::Kind::turn: {
        // The heading's marker is drawn as the board draws it.
        const Side side = line.side.value_or(Side::commonMarket);
        // Blank, marker, blank and a title padded to columns - 3 add up to the full width, so the
        // inverted heading runs across the panel.
        const std::string title(namesOf(side).heading);
        rows.push_back(rowOf({text(" ", PanelStyle::heading), marker(side),
                              text(std::string(" ").append(padded(
                                       title, static_cast<std::size_t>(std::max(columns - 3, 0)))),
                                   PanelStyle::heading)}));
        break;
      }
      case LogLine::Kind::message:
        // An entry still being written is shown as it stands; one erased to nothing, not at all.
        if (!line.text.empty()) addWrapped(rows, line.text, columns);
        break;
      case LogLine::Kind::note:
        addWrapped(rows, line.text, columns, PanelStyle::dim);
        break;
    }
  }
  return rows;
}

std::string armiesWords(float armies) {
  return numberText(armies) + (armies == 1.0f ? " army" : " armies");
}

// Called only once there is a winner or the human is out, so the branch without a winner is the
// human's defeat. `rows` must hold the page from its very top, because chartRow is taken from its
// size.
void addSummary(std::vector<PanelRow>& rows, const GameFollower& follower, int columns,
                PanelPage& page) {
  if (const std::optional<Side> winner = follower.winner()) {
    addWrapped(rows, winnerText(*winner), columns, PanelStyle::heading);
  } else {
    addWrapped(rows, "YOU OWN NO COUNTRY ANY MORE", columns, PanelStyle::heading);
    addWrapped(rows,
               "The two powers play on without you, and may hold each other forever: close "
               "the window to stop watching.",
               columns, PanelStyle::dim);
  }
  const int cycles = follower.cycle();
  addWrapped(rows,
             std::to_string(cycles) + (cycles == 1 ? " cycle" : " cycles") +
                 " played. Countries held, cycle by cycle:",
             columns);
  page.chartRow = static_cast<int>(rows.size());
  page.chartRows = 7;
  for (int i = 0; i < page.chartRows; ++i) rows.push_back(rowOf({}));
  const auto key = [](Side side, std::string_view line) {
    return text(std::string(" ").append(namesOf(side).chart).append(line));
  };
  rows.push_back(rowOf({marker(Side::human), key(Side::human, " ___  "), marker(Side::sovietBlock),
                        key(Side::sovietBlock, " - -  "), marker(Side::commonMarket),
                        key(Side::commonMarket, " ...")}));
}

}  // namespace

std::vector<PanelSpan> keyHints(Question question) {
  const Key enter = Key::character(static_cast<char>(keys::enter));
  switch (question) {
    case Question::seed:
      return {text("a number, then "), key("Enter", enter)};
    case Question::speed:
      return {key("F", Key::character('F')), text(" fast game, "), key("S", Key::character('S')),
              text(" (any other key) slow")};
    case Question::anyKey:
      return {text("any key: "), key("Space", Key::character(' '))};
    case Question::placement:
      return {text("country,armies then "), key("Enter", enter)};
    case Question::actionMenu:
      return {key("A", Key::character('A')), text(" attack  "),
              key("P", Key::character('P')), text(" pass  "),
              key("M", Key::character('M')), text(" move  "),
              key("R", Key::character('R')), text(" refresh")};
    case Question::attackTarget:
      return {text("country to attack, then "), key("Enter", enter)};
    case Question::attackSource:
      return {text("country to attack from, then "), key("Enter", enter)};
    case Question::goAgain:
      return {key("Y", Key::character('Y')), text(" or "), key("N", Key::character('N')),
              text(": attack again?")};
    case Question::moveInCount:
      return {text("armies to move in, then "), key("Enter", enter)};
    case Question::moveOrigin:
      return {text("country to move from, then "), key("Enter", enter)};
    case Question::moveDestination:
      return {text("country to move to, then "), key("Enter", enter)};
    case Question::moveCount:
      return {text("armies to move, then "), key("Enter", enter)};
  }
  // Reached only by a value with no case above; the hint row is then empty.
  return {};
}

// The heights are settled in order: the top is built and cut, the foot has a fixed height, and the
// log gets what lies between. The page ends up with exactly view.rows rows, or none if that is
// negative.
PanelPage composePanel(const GameFollower& follower, const std::vector<LogLine>& log,
                       const PanelView& view) {
  PanelPage page;
  const Game& game = follower.game();
  const int columns = std::max(view.columns, 1);
  const int rowCount = std::max(view.rows, 0);
  std::vector<PanelRow> top;

  // The sides, their markers and counts, and whose turn it is.
  for (const Side side : sides) {
    std::vector<PanelSpan> spans{text(padded(std::string(sideTitle(side)), 14)), marker(side),
                                 text(std::string(" ").append(numberText(game.tally.of(side))))};
    if (follower.turn() == side && !follower.winner())
      spans.push_back(text("  plays", PanelStyle::dim));
    top.push_back(rowOf(std::move(spans)));
  }
  top.push_back(rowOf({}));
  const bool ended = follower.winner() || follower.humanOut();
  if (ended) {
    addSummary(top, follower, columns, page);
    top.push_back(rowOf({}));
  } else if (rowCount >= 24) {
    top.push_back(rowOf({text(padded("CONTINENT", 22) + "BONUS HELD BY", PanelStyle::dim)}));
    for (const Continent& continent : continents) {
      std::vector<PanelSpan> spans{text(padded(membersText(continent), 23) +
                                        std::string("+").append(numberText(continent.bonus)) +
                                        "  ")};
      if (const std::optional<Side> holder = holderOf(game.world, continent)) {
        spans.push_back(marker(*holder));
        spans.push_back(text(std::string(" ").append(sideTitle(*holder))));
      } else {
        spans.push_back(text("-", PanelStyle::dim));
      }
      top.push_back(rowOf(std::move(spans)));
    }
    top.push_back(rowOf({}));
  }

  // The bottom: the scroll state, the country under the pointer, the hints, the note.
  std::vector<PanelRow> bottom;
  const std::vector<PanelRow> logRows = logRowsOf(log, columns);
  page.logRows = static_cast<int>(logRows.size());
  const int bottomRows = 4;
  // Three rows are kept for the log before the top gets its share: of 34 rows the top may take 27,
  // of 10 only 3, and of 7 or fewer none. Its rows beyond that are dropped from the end.
  const int topRows =
      std::min(static_cast<int>(top.size()), std::max(rowCount - bottomRows - 3, 0));
  top.resize(static_cast<std::size_t>(topRows));
  // The chart follows the cut: it goes if its first row is gone, and is shortened if only its end
  // is. A chartRow of 8 with 12 top rows keeps 4 of the 7.
  if (page.chartRow >= topRows) page.chartRow = -1;
  if (page.chartRow >= 0) page.chartRows = std::min(page.chartRows, topRows - page.chartRow);
  page.logShown = std::max(rowCount - topRows - bottomRows, 0);
  // The scroll asked for may lie out of range; 50 log rows with 20 shown allow 0 to 30.
  const int scroll = std::clamp(view.scroll, 0, std::max(page.logRows - page.logShown, 0));

  std::string rule = scroll > 0 ? std::string("-- ").append(std::to_string(scroll)) +
                                      " newer rows below: wheel down "
                                : "";
  rule.append(static_cast<std::size_t>(std::max(columns - static_cast<int>(rule.size()), 0)), '-');
  bottom.push_back(
      rowOf({text(rule.substr(0, static_cast<std::size_t>(columns)), PanelStyle::dim)}));
  if (view.hover) {
    const int country = *view.hover;
    const std::optional<Side> owner = sideOf(game.world.owner(country));
    std::vector<PanelSpan> spans{text(std::to_string(country) + "  ")};
    if (owner) {
      spans.push_back(marker(*owner));
      spans.push_back(text(std::string(" ").append(sideTitle(*owner)) + "  "));
    }
    spans.push_back(text(armiesWords(game.world.armies(country))));
    bottom.push_back(rowOf(std::move(spans)));
  } else if (follower.question() && clickTyping(*follower.question(), 1)) {
    bottom.push_back(rowOf({text("click a country to type its number", PanelStyle::dim)}));
  } else {
    bottom.push_back(rowOf({text("point at a country: owner and armies", PanelStyle::dim)}));
  }
  // The order matters: a winner comes before any prompt, and an open question before the name of
  // the side playing. Each branch adds one row, the last an empty one, because bottomRows counts
  // on a foot of exactly four.
  if (follower.winner()) {
    bottom.push_back(rowOf({text("any key or closing the window ends", PanelStyle::dim)}));
  } else if (follower.question()) {
    bottom.push_back(rowOf(keyHints(*follower.question())));
  } else if (follower.turn()) {
    bottom.push_back(
        rowOf({text(std::string(sideTitle(*follower.turn())) + " playing...", PanelStyle::dim)}));
  } else {
    bottom.push_back(rowOf({}));
  }
  bottom.push_back(rowOf({text(follower.note())}));

  page.rows = std::move(top);
  // Counted back from the newest row: with 50 rows, 20 shown and a scroll of 5, rows 25 to 44
  // appear.
  const int firstLog = std::max(page.logRows - page.logShown - scroll, 0);
  const int lastLog = std::min(firstLog + page.logShown, page.logRows);
  for (int r = firstLog; r < lastLog; ++r)
    page.rows.push_back(logRows[static_cast<std::size_t>(r)]);
  for (int r = lastLog - firstLog; r < page.logShown; ++r) page.rows.push_back(rowOf({}));
  // In a panel of fewer than four rows the foot loses its last rows first, the note before the
  // hints.
  for (PanelRow& row : bottom) {
    if (static_cast<int>(page.rows.size()) < rowCount) page.rows.push_back(std::move(row));
  }
  page.rows.resize(static_cast<std::size_t>(rowCount));
  return page;
}

// Each span covers the columns from `at` up to, but not including, `at` plus its width. In the
// action menu's hints "A" is column 0, " attack  " columns 1 to 9 and "P" column 10: a click on 10
// types P, one on 5 meets a span without a key.
std::optional<Key> keyAt(const PanelPage& page, int row, int column) {
  if (row < 0 || row >= static_cast<int>(page.rows.size()) || column < 0) return std::nullopt;
  int at = 0;
  for (const PanelSpan& span : page.rows[static_cast<std::size_t>(row)].spans) {
    if (column >= at && column < at + span.width()) return span.key;
    at += span.width();
  }
  return std::nullopt;
}

}  // namespace conquest
