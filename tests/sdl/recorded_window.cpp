/*
 * Runs the program as a child process, sends it input through xdotool and reads back the two files
 * it leaves in the folder, the key record and the captured frame. waitShown has to come before
 * clickRow, which aims at the window id stored there, and stopAndRead ends the process before it
 * loads the frame.
 */
#include "sdl/recorded_window.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include "sdl/panel_layout.hpp"
#include "sdl/panel_reading.hpp"

namespace conquest::test {

namespace {

std::vector<std::string> recorded(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), CONQUEST_BINARY);
  arguments.insert(arguments.end(), {"--record", "record.txt"});
  return arguments;
}

}  // namespace

// The server and folder are held by reference, so both must outlive this object.
RecordedWindow::RecordedWindow(const XServer& server, const TempFolder& folder,
                               std::vector<std::string> arguments)
    : server_(server),
      folder_(folder),
      process_(recorded(std::move(arguments)),
               {"DISPLAY=" + server.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                "CONQUEST_WINDOW_CAPTURE=" + folder.path("frame.bmp"),
                "XDG_STATE_HOME=" + folder.path("state")},
               folder.folder()) {}

std::string RecordedWindow::waitShown() {
  id_ = waitForWindow(server_, folder_, process_.pid());
  return id_;
}

void RecordedWindow::xdotool(std::vector<std::string> arguments) const {
  // The qualified name is needed: inside the class, plain xdotool would find this member instead
  // of the free function.
  const ProcessResult result = conquest::test::xdotool(server_, folder_, arguments);
  EXPECT_EQ(result.status, 0) << arguments[0] << ": " << result.err;
}

// Adding half a row aims at the middle of the cell, away from its edges where rounding could pick
// a neighbour.
void RecordedWindow::clickRow(int row) const {
  const PanelLayout layout = panelLayout(Aspect::screen43, {1920, 960}, true);
  const int x = layout.text.x + static_cast<int>(4 * layout.cellWidth());
  const int y = layout.text.y + static_cast<int>((row + 0.5) * layout.cellHeight());
  xdotool({"mousemove", "--window", id_, std::to_string(x), std::to_string(y)});
  xdotool({"click", "1"});
}

std::string RecordedWindow::received() const {
  return readFile(folder_.path("record.txt"));
}

bool RecordedWindow::waitReceived(const std::string& script) const {
  // The whole record must equal the script, so an extra key fails the wait just as a missing one
  // does.
  return waitFor([&] { return received() == script; }, 30);
}

int RecordedWindow::stop() {
  process_.signal(SIGTERM);
  return process_.wait(30).status;
}

std::vector<std::string> RecordedWindow::stopAndRead() {
  EXPECT_EQ(stop(), 128 + SIGTERM);
  const Image frame = loadBmp(folder_.path("frame.bmp"));
  // The layout below is fixed to 1920 x 960; with a smaller frame, readPanel would ask for pixels
  // outside it.
  if (frame.width != 1920 || frame.height != 960) {
    ADD_FAILURE() << "frame of " << frame.width << " x " << frame.height;
    return {};
  }
  return readPanel(frame, panelLayout(Aspect::screen43, {1920, 960}, true));
}

}  // namespace conquest::test
