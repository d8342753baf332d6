#include "sdl/panel_content.hpp"

#include <algorithm>

#include "midend/end_offers.hpp"
#include "sdl/panel_rows.hpp"
#include "view/game_view.hpp"

namespace conquest {

namespace {

// The end's offers as one row of the panel, each letter and its words a key that a click types:
// "N new game  W watch this game  Q leave".
std::vector<PanelSpan> endOfferSpans() {
  std::vector<PanelSpan> spans;
  for (const EndOffer& offer : endOffers) {
    if (!spans.empty()) spans.back().text.append(2, ' ');
    spans.push_back({std::string(1, offer.key), PanelStyle::key, Key::character(offer.key), {}});
    std::string words(1, ' ');
    words += offer.words;
    // The words are the offer too, not only its letter.
    spans.push_back({std::move(words), PanelStyle::plain, Key::character(offer.key), {}});
  }
  return spans;
}

std::string padded(std::string words, std::size_t width) {
  if (words.size() < width) words.append(width - words.size(), ' ');
  return words;
}

// A continent in four columns: its members, its bonus, the holder's marker and title. The widest
// members ("15 16 21-23 29 30") and title ("COMMON MARKET") fit 39 columns.
void addContinentRows(std::vector<PanelRow>& rows, const GameView& view) {
  rows.push_back({{textSpan(padded("CONTINENT", 18) + "BONUS HELD BY", PanelStyle::dim)}});
  for (const ContinentLine& continent : view.continents) {
    PanelRow row{{textSpan(padded(continent.membersText, 18) +
                           padded(std::string("+").append(numberText(continent.bonus)), 6))}};
    if (continent.holder) {
      row.spans.push_back(markerSpan(*continent.holder));
      row.spans.push_back(textSpan(std::string(" ").append(sideWords(*continent.holder).title)));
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
  rows.push_back({{markerSpan(Side::human), legend(Side::human, " ___  "),
                   markerSpan(Side::sovietBlock), legend(Side::sovietBlock, " - -  "),
                   markerSpan(Side::commonMarket), legend(Side::commonMarket, " ...")}});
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

// The country under the pointer: "13  * YOU  4 armies", as the board's text says it.
PanelRow hoverRow(const CountryLine& country) {
  PanelRow row{{textSpan(std::to_string(country.number) + "  ")}};
  if (country.owner) {
    row.spans.push_back(markerSpan(*country.owner));
    row.spans.push_back(
        textSpan(std::string(" ").append(sideWords(*country.owner).title).append("  ")));
  }
  row.spans.push_back(
      textSpan(country.armiesText + (country.armies == 1.0f ? " army" : " armies")));
  return row;
}

// The question's keys, each a span a click types, with what it does: "A attack  P pass ...".
PanelRow keysRow(const QuestionLine& question) {
  PanelRow row;
  for (const KeyWord& key : question.keys) {
    row.spans.push_back(keySpan(key.label, key.key));
    // The words type the key too, not only its box.
    PanelSpan words = textSpan(" " + key.words + "  ");
    words.key = key.key;
    row.spans.push_back(std::move(words));
  }
  return row;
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

std::vector<PanelRow> bottomRows(const GameView& view, int columns) {
  std::vector<PanelRow> rows;
  if (view.hover) {
    rows.push_back(hoverRow(view.board[static_cast<std::size_t>(*view.hover - 1)]));
  } else if (view.question && view.question->clickTypesCountry) {
    rows.push_back({{textSpan("click a country to type its number", PanelStyle::dim)}});
  } else {
    rows.push_back({{textSpan("point at a country: owner and armies", PanelStyle::dim)}});
  }
  if (view.attack) addWrapped(rows, view.attack->words, columns);
  if (view.odds) addWrapped(rows, view.odds->words, columns);
  for (const std::string& hint : view.hints) addWrapped(rows, hint, columns, PanelStyle::dim);
  // The likeliest attacks, as many as leave the log its room.
  constexpr std::size_t attacksShown = 6;
  for (std::size_t a = 0; a < view.attacks.size() && a < attacksShown; ++a) {
    addWrapped(rows, view.attacks[a].brief, columns);  // one line each, beside the continents
  }
  if (view.end && view.end->winner) {
    rows.push_back({endOfferSpans()});  // what the player can do now that it is over
  } else if (view.question) {
    addWrapped(rows, view.question->words, columns, PanelStyle::dim);
    rows.push_back(keysRow(*view.question));
  } else {
    rows.push_back({{textSpan(view.playing, PanelStyle::dim)}});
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
    addContinentRows(top, view);
    top.push_back({});
  }

  std::vector<PanelRow> bottom = bottomRows(view, columns);
  // The keypad keeps the panel's last rows, whatever else the bottom holds: in one place for each
  // question, never cut off.
  std::vector<PanelRow> pad = keypadRows(view, columns);
  if (static_cast<int>(pad.size()) > rowCount) pad.clear();
  const int padCount = static_cast<int>(pad.size());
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
