#include "sdl/panel_content.hpp"

#include <algorithm>

#include "midend/end_offers.hpp"
#include "sdl/panel_rows.hpp"
#include "view/game_view.hpp"

namespace conquest {

namespace {

// The end's offers, each letter and its words a key that a click types: "N new game  W watch this
// game  Q leave", in as many rows as the panel's width needs.
std::vector<std::vector<PanelSpan>> endOfferGroups() {
  std::vector<std::vector<PanelSpan>> groups;
  for (const EndOffer& offer : endOffers) {
    std::string words(1, ' ');
    words += offer.words;
    words.append(2, ' ');
    // The words are the offer too, not only its letter.
    groups.push_back({{std::string(1, offer.key), PanelStyle::key, Key::character(offer.key), {}},
                      {std::move(words), PanelStyle::plain, Key::character(offer.key), {}}});
  }
  return groups;
}

std::string padded(std::string words, std::size_t width) {
  if (words.size() < width) words.append(width - words.size(), ' ');
  return words;
}

// A continent in four columns: its members, its bonus, the holder's marker and title. The widest
// members ("15 16 21-23 29 30") and title ("COMMON MARKET") fit 39 columns; in fewer, the holder
// is its marker alone (the legend names each side beside its marker) and the bonus column is
// narrower, 23 columns in all.
void addContinentRows(std::vector<PanelRow>& rows, const GameView& view, int columns) {
  const bool wide = columns >= 39;
  rows.push_back(
      {{textSpan(padded("CONTINENT", 18) + (wide ? "BONUS HELD BY" : "+   BY"), PanelStyle::dim)}});
  for (const ContinentLine& continent : view.continents) {
    PanelRow row{
        {textSpan(padded(continent.membersText, 18) +
                  padded(std::string("+").append(numberText(continent.bonus)), wide ? 6 : 4))}};
    if (continent.holder) {
      row.spans.push_back(markerSpan(*continent.holder));
      if (wide) {
        row.spans.push_back(textSpan(std::string(" ").append(sideWords(*continent.holder).title)));
      }
    } else {
      row.spans.push_back(textSpan("-", PanelStyle::dim));
    }
    rows.push_back(std::move(row));
  }
}

void addSummary(std::vector<PanelRow>& rows, const EndLine& end, int columns, PanelPage& page) {
  addWrapped(rows, end.sentence, columns, PanelStyle::heading);
  if (!end.detail.empty()) addWrapped(rows, end.detail, columns, PanelStyle::dim);
  addWrapped(rows,
             std::to_string(end.cycles) + (end.cycles == 1 ? " cycle" : " cycles") +
                 " played. Countries held, cycle by cycle:",
             columns);
  page.chartRow = static_cast<int>(rows.size());
  page.chartRows = 7;
  for (int i = 0; i < page.chartRows; ++i) rows.push_back({});
  const auto legend = [](Side side, std::string_view line) {
    return textSpan(std::string(" ").append(sideWords(side).chart).append(line));
  };
  addFitted(rows,
            {{markerSpan(Side::human), legend(Side::human, " ___  ")},
             {markerSpan(Side::sovietBlock), legend(Side::sovietBlock, " - -  ")},
             {markerSpan(Side::commonMarket), legend(Side::commonMarket, " ...")}},
            columns);
  for (const std::string& line : end.statistics.lines) {
    addWrapped(rows, line, columns, PanelStyle::dim);
  }
  if (!end.statistics.games.empty()) {
    addWrapped(rows, "Each finished game's cycles (won bright):", columns);
    page.barsRow = static_cast<int>(rows.size());
    page.barsRows = 3;
    for (int i = 0; i < page.barsRows; ++i) rows.push_back({});
  }
}

// The country under the pointer: "13  * YOU  4 armies", as the board's text says it, with single
// blanks where the panel's width needs them, in as many rows as it needs still.
void addHoverRows(std::vector<PanelRow>& rows, const CountryLine& country, int columns) {
  const std::string armies = country.armiesText + (country.armies == 1.0f ? " army" : " armies");
  const std::string title = country.owner ? std::string(sideWords(*country.owner).title) : "";
  const int wide = static_cast<int>(std::to_string(country.number).size() + 2 +
                                    (country.owner ? 2 + title.size() + 2 : 0) + armies.size());
  const std::string gap = wide <= columns ? "  " : " ";
  std::vector<std::vector<PanelSpan>> groups{{textSpan(std::to_string(country.number) + gap)}};
  if (country.owner) {
    groups.push_back({markerSpan(*country.owner), textSpan(" " + title + gap)});
  }
  groups.push_back({textSpan(armies)});
  addFitted(rows, groups, columns);
}

// The question's keys, each a span a click types, with what it does: "A attack  P pass ...".
void addKeysRows(std::vector<PanelRow>& rows, const QuestionLine& question, int columns) {
  std::vector<std::vector<PanelSpan>> groups;
  for (const KeyWord& key : question.keys) {
    // The words type the key too, not only its box.
    PanelSpan words = textSpan(" " + key.words + "  ");
    words.key = key.key;
    groups.push_back({keySpan(key.label, key.key), std::move(words)});
  }
  addFitted(rows, groups, columns);
}

// The keypad: its keys as boxes a blank apart, in as many rows as they need, an empty row between
// two, so that no key seems to sit on the one below it. The same question's keypad always has the
// same rows.
std::vector<PanelRow> keypadRows(const GameView& view, int columns) {
  std::vector<PanelRow> rows;
  if (!view.question || (view.end && view.end->winner)) return rows;
  PanelRow row;
  int used = 0;
  for (const KeyWord& key : keypadKeys(*view.question)) {
    PanelSpan box = keySpan(std::string(" ").append(key.label).append(" "), key.key);
    if (used > 0 && used + 1 + box.width() > columns) {
      rows.push_back(std::move(row));
      rows.push_back({});
      row = {};
      used = 0;
    }
    if (used > 0) {
      row.spans.push_back(textSpan(" "));
      ++used;
    }
    used += box.width();
    row.spans.push_back(std::move(box));
  }
  if (!row.spans.empty()) rows.push_back(std::move(row));
  return rows;
}

// The attacks listed at most, the likeliest first.
constexpr std::size_t attacksListed = 6;

// The bottom's rows with the first `attacksShown` of the attacks the player can make.
std::vector<PanelRow> bottomRows(const GameView& view, int columns, std::size_t attacksShown) {
  std::vector<PanelRow> rows;
  if (view.hover) {
    addHoverRows(rows, view.board[static_cast<std::size_t>(*view.hover - 1)], columns);
    if (!view.hoverClick.empty()) addWrapped(rows, view.hoverClick, columns, PanelStyle::dim);
  } else if (view.question && view.question->clickTypesCountry) {
    addWrapped(rows, "click a country to type its number", columns, PanelStyle::dim);
  } else {
    addWrapped(rows, "point at a country: owner and armies", columns, PanelStyle::dim);
  }
  if (view.attack) addWrapped(rows, view.attack->words, columns);
  if (view.odds) addWrapped(rows, view.odds->words, columns);
  for (const std::string& hint : view.hints) addWrapped(rows, hint, columns, PanelStyle::dim);
  for (std::size_t a = 0; a < view.attacks.size() && a < attacksShown; ++a) {
    addWrapped(rows, view.attacks[a].brief, columns);  // one row each where 39 columns hold it
  }
  if (view.end && view.end->winner) {
    addFitted(rows, endOfferGroups(), columns);  // what the player can do now that it is over
  } else if (view.question) {
    addWrapped(rows, view.question->words, columns, PanelStyle::dim);
    addKeysRows(rows, *view.question, columns);
  } else {
    addWrapped(rows, view.playing, columns, PanelStyle::dim);
  }
  if (!view.refusal.empty()) addWrapped(rows, view.refusal, columns, PanelStyle::heading);
  for (const std::string& note : view.notes) addWrapped(rows, note, columns);
  return rows;
}

}  // namespace

PanelPage composePanel(const GameView& view, const PanelView& cells) {
  PanelPage page;
  const int columns = std::max(cells.columns, 1);
  const int rowCount = std::max(cells.rows, 0);

  std::vector<PanelRow> top;
  addLegendRows(top, view.legend);
  top.push_back({});
  if (view.end) {
    addSummary(top, *view.end, columns, page);
    top.push_back({});
  } else if (rowCount >= 24) {
    addContinentRows(top, view, columns);
    top.push_back({});
  }

  // The keypad keeps the panel's last rows, whatever else the bottom holds: in one place for each
  // question, never cut off.
  std::vector<PanelRow> pad = keypadRows(view, columns);
  if (static_cast<int>(pad.size()) > rowCount) pad.clear();
  const int padCount = static_cast<int>(pad.size());
  // The attacks take the rows the rest leaves, so that the continents stay in view above them and
  // the log keeps its three rows: the likeliest one always, the next as they fit.
  // (The blank row closing the top gives way first.)
  const int topNeeded = static_cast<int>(top.size()) - (top.back().spans.empty() ? 1 : 0);
  int room = rowCount - padCount - static_cast<int>(bottomRows(view, columns, 0).size()) - 1 -
             topNeeded - 3;
  std::size_t attacksShown = 0;
  for (; attacksShown < std::min(view.attacks.size(), attacksListed); ++attacksShown) {
    std::vector<PanelRow> rows;
    addWrapped(rows, view.attacks[attacksShown].brief, columns);
    room -= static_cast<int>(rows.size());
    if (room < 0 && attacksShown > 0) break;
  }
  std::vector<PanelRow> bottom = bottomRows(view, columns, attacksShown);
  const std::vector<PanelRow> log = logRows(view.log, columns);
  page.logRows = static_cast<int>(log.size());
  // The log keeps three rows at least; the top gives way first, then the bottom's last rows.
  const int bottomCount =
      std::min(static_cast<int>(bottom.size()) + 1 + padCount, std::max(rowCount - 3, padCount));
  const int topRows =
      std::min(static_cast<int>(top.size()), std::max(rowCount - bottomCount - 3, 0));
  top.resize(static_cast<std::size_t>(topRows));
  page.topRows = topRows;
  if (page.chartRow >= topRows) page.chartRow = -1;
  if (page.chartRow >= 0) page.chartRows = std::min(page.chartRows, topRows - page.chartRow);
  if (page.barsRow >= topRows) page.barsRow = -1;
  if (page.barsRow >= 0) page.barsRows = std::min(page.barsRows, topRows - page.barsRow);
  page.logShown = std::max(rowCount - topRows - bottomCount, 0);
  const int scroll = std::clamp(cells.scroll, 0, std::max(page.logRows - page.logShown, 0));

  // The rule under the log says how far it is scrolled back.
  std::string rule =
      scroll > 0 ? "-- " + std::to_string(scroll) + " newer rows below: wheel down " : "";
  rule.append(static_cast<std::size_t>(std::max(columns - static_cast<int>(rule.size()), 0)), '-');
  bottom.insert(bottom.begin(),
                {{textSpan(rule.substr(0, static_cast<std::size_t>(columns)), PanelStyle::dim)}});

  page.rows = std::move(top);
  const int firstLog = std::max(page.logRows - page.logShown - scroll, 0);
  const int lastLog = std::min(firstLog + page.logShown, page.logRows);
  for (int r = firstLog; r < lastLog; ++r) page.rows.push_back(log[static_cast<std::size_t>(r)]);
  for (int r = lastLog - firstLog; r < page.logShown; ++r) page.rows.push_back({});
  for (PanelRow& row : bottom) {
    if (static_cast<int>(page.rows.size()) < rowCount - padCount) {
      page.rows.push_back(std::move(row));
    }
  }
  page.rows.resize(static_cast<std::size_t>(rowCount - padCount));
  for (PanelRow& row : pad) page.rows.push_back(std::move(row));
  return page;
}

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
