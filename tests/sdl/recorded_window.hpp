#pragma once

#include <string>
#include <vector>

#include "sdl/window_harness.hpp"

// The real program in a window on a private X server, its keys recorded and its last frame
// captured, for the tests of what the panel shows and what reaches the game.
namespace conquest::test {

class RecordedWindow {
 public:
  // Runs the program with `arguments` and `--record record.txt` in the folder, its state folder
  // the folder's `state`.
  RecordedWindow(const XServer& server, const TempFolder& folder,
                 std::vector<std::string> arguments);
  std::string waitShown();
  const std::string& id() const { return id_; }
  void xdotool(std::vector<std::string> arguments) const;
  // A click on the panel's row `row` (from 0), a few columns in, in a 1920 x 960 window.
  void clickRow(int row) const;
  // The keys the game has received.
  std::string received() const;
  bool waitReceived(const std::string& script) const;
  // Ends the program with a terminate signal: its exit status.
  int stop();
  // The panel as the window shows it when stopped now.
  std::vector<std::string> stopAndRead();

 private:
  const XServer& server_;
  const TempFolder& folder_;
  Process process_;
  std::string id_;
};

}  // namespace conquest::test
