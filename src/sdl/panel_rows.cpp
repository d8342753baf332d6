/*
 * Turns words, log lines and legend entries into rows of styled spans for a panel of a given
 * number of cells. The adders append to the caller's rows and leave what is already there, so a
 * page is built by calling them from top to bottom. Running text is cut at blanks by addWrapped;
 * addFitted places whole groups of spans and falls back on addWrapped for a group too wide for a
 * row. Nothing is kept between calls.
 */
#include "sdl/panel_rows.hpp"

#include <algorithm>

namespace conquest {

PanelSpan textSpan(std::string words, PanelStyle style) {
  return PanelSpan{std::move(words), style, std::nullopt, std::nullopt};
}

PanelSpan keySpan(std::string label, Key typed) {
  return PanelSpan{std::move(label), PanelStyle::key, typed, std::nullopt};
}

PanelSpan markerSpan(Side side) {
  return PanelSpan{"", PanelStyle::plain, std::nullopt, side};
}

void addWrapped(std::vector<PanelRow>& rows, std::string_view words, int columns,
                PanelStyle style) {
  // At least 2, so that a row after the first has a cell left beside its indent; with a width of 1
  // its room would be 0 and the loop would never shorten the words.
  const std::size_t width = static_cast<std::size_t>(std::max(columns, 2));
  std::size_t indent = 0;
  // Each row is built by appending (GCC 12 misreads a literal joined to a temporary string as an
  // overlapping copy in Release builds).
  for (;;) {
    const std::size_t room = width - indent;
    std::string row(indent, ' ');
    if (words.size() <= room) {
      row += words;
      rows.push_back({{textSpan(std::move(row), style)}});
      return;
    }
    // A blank before "%" joins the figure to its sign: "80.8 %" is never cut in two.
    std::size_t cut = words.rfind(' ', room);
    // With room for 9, "has 80.8 %" is first cut at the blank at 8, just before the sign; the
    // search then goes back to the blank at 3, giving "has" and " 80.8 %".
    while (cut != std::string_view::npos && cut > 0 && cut + 1 < words.size() &&
           words[cut + 1] == '%') {
      cut = words.rfind(' ', cut - 1);
    }
    // Without a usable blank the word itself is cut after `room` characters, at least 1, so every
    // pass removes something.
    if (cut == std::string_view::npos || cut == 0) cut = room;
    row += words.substr(0, cut);
    rows.push_back({{textSpan(std::move(row), style)}});
    words.remove_prefix(cut);
    while (!words.empty() && words.front() == ' ') words.remove_prefix(1);
    // Words that ended in blanks are used up here; going on would add a row of nothing but the
    // indent.
    if (words.empty()) return;
    indent = 1;
  }
}

void addFitted(std::vector<PanelRow>& rows, const std::vector<std::vector<PanelSpan>>& groups,
               int columns) {
  // Without `trailing`, blanks at the group's end are not counted, even over several blank spans,
  // but the count back stops at a marker. Of " turn  " the last two blanks are left out.
  const auto width = [](const std::vector<PanelSpan>& spans, bool trailing) {
    int cells = 0;
    for (const PanelSpan& span : spans) cells += span.width();
    if (!trailing) {
      for (auto span = spans.rbegin(); span != spans.rend() && !span->marker; ++span) {
        const std::size_t last = span->text.find_last_not_of(' ');
        if (last != std::string::npos) {
          cells -= static_cast<int>(span->text.size() - last - 1);
          break;
        }
        cells -= static_cast<int>(span->text.size());
      }
    }
    return cells;
  };
  PanelRow row;
  int used = 0;
  for (const std::vector<PanelSpan>& group : groups) {
    // The fit is tested without trailing blanks, while `used` later grows with them, so they still
    // part this group from the next.
    if (used > 0 && used + width(group, false) > columns) {
      rows.push_back(std::move(row));
      // The row was moved from, so it is set to a known empty state before it is filled again.
      row = {};
      used = 0;
    }
    if (used == 0 && width(group, false) > columns) {
      for (const PanelSpan& span : group) {
        if (span.marker) {
          rows.push_back({{span}});
        } else {
          std::vector<PanelRow> wrapped;
          addWrapped(wrapped, span.text, columns, span.style);
          for (PanelRow& piece : wrapped) {
            // The wrapped pieces come back without a key; each gets the span's own, so that every
            // part of a cut label still types it.
            for (PanelSpan& part : piece.spans) part.key = span.key;
            rows.push_back(std::move(piece));
          }
        }
      }
      continue;
    }
    row.spans.insert(row.spans.end(), group.begin(), group.end());
    used += width(group, true);
  }
  if (!row.spans.empty()) rows.push_back(std::move(row));
}

std::vector<PanelRow> logRows(std::span<const LogLine> log, int columns) {
  std::vector<PanelRow> rows;
  for (const LogLine& line : log) {
    switch (line.kind) {
      case LogLine::Kind::cycle:
        rows.push_back({{textSpan(line.text, PanelStyle::dim)}});
        break;
      case LogLine::Kind::turn: {
        // The heading's marker is drawn as the board draws it.
        const Side side = line.side.value_or(Side::commonMarket);
        std::string title(1, ' ');
        title += sideWords(side).heading;
        // Pads or cuts the title to the cells left after the leading blank and the marker: 28 of
        // 30 columns. The lower bound of 0 keeps a negative width from turning into a huge size.
        title.resize(static_cast<std::size_t>(std::max(columns - 2, 0)), ' ');
        rows.push_back({{textSpan(" ", PanelStyle::heading), markerSpan(side),
                         textSpan(title, PanelStyle::heading)}});
        break;
      }
      case LogLine::Kind::message:
        if (!line.text.empty()) addWrapped(rows, line.text, columns);
        break;
      case LogLine::Kind::note:
        // Unlike a message, an empty note still takes a row, because addWrapped adds at least one.
        addWrapped(rows, line.text, columns, PanelStyle::dim);
        break;
    }
  }
  return rows;
}

void addLegendRows(std::vector<PanelRow>& rows, const std::vector<LegendLine>& legend) {
  for (const LegendLine& line : legend) {
    std::string title = line.title;
    // Padded or cut to 14 characters, so that the markers and figures of all sides line up.
    title.resize(14, ' ');
    PanelRow row{{textSpan(title), markerSpan(line.side),
                  textSpan(std::string(" ").append(std::to_string(line.countries)))}};
    if (line.plays) row.spans.push_back(textSpan("  plays", PanelStyle::dim));
    rows.push_back(std::move(row));
  }
}

}  // namespace conquest
