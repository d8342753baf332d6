#pragma once

#include <string>
#include <vector>

#include "sdl/panel_layout.hpp"
#include "sdl/window_harness.hpp"

// Reading the window's panel back from a frame, for the tests of what it shows.
namespace conquest::test {

// The panel's text, row by row, read from the frame: each cell is matched against the glyphs of
// the layout's font (ink on its paper, plain or inverted); a cell that matches none reads as '?'
// (the board's markers).
std::vector<std::string> readPanel(const Image& frame, const PanelLayout& layout);

// Whether a row holds the text.
bool holds(const std::vector<std::string>& rows, const std::string& text);

// The rows as one text, a row a line (for a test's trace).
std::string joined(const std::vector<std::string>& rows);

}  // namespace conquest::test
