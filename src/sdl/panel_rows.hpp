#pragma once

#include <span>
#include <string>
#include <vector>

#include "report/message_log.hpp"
#include "sdl/panel_content.hpp"
#include "view/game_view.hpp"

namespace conquest {

// The pieces both panels (the game's and the replay viewer's) are made of.

PanelSpan textSpan(std::string words, PanelStyle style = PanelStyle::plain);
PanelSpan keySpan(std::string label, Key typed);
PanelSpan markerSpan(Side side);

// Words in rows of at most `columns` characters, cut at blanks where possible; the rows after the
// first start with a blank.
void addWrapped(std::vector<PanelRow>& rows, std::string_view words, int columns,
                PanelStyle style = PanelStyle::plain);

// Groups of spans (a key with its words, a marker with its side's name) in rows of at most
// `columns` cells: each group whole on a row, a new row begun where the next does not fit (its
// trailing blanks may fall past the last cell), so that no figure, key or name is cut in two. A
// group wider than a row has one of its own, its words wrapped.
void addFitted(std::vector<PanelRow>& rows, const std::vector<std::vector<PanelSpan>>& groups,
               int columns);

// The log's lines as rows: a cycle's heading dim, a turn's inverted with the side's marker, each
// message as it stands (one erased to nothing not at all), each note dim.
std::vector<PanelRow> logRows(std::span<const LogLine> log, int columns);

// The legend's rows: "YOU           * 13", and "plays" beside the side whose turn it is.
void addLegendRows(std::vector<PanelRow>& rows, const std::vector<LegendLine>& legend);

}  // namespace conquest
