#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// Running the real program in a window on a private X server, driving it with xdotool, and
// reading back what it drew.
namespace conquest::test {

// The full path of a program on PATH, or empty.
std::string findProgram(const std::string& name);

// A fresh directory under the test's temporary folder, removed with its files at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// An Xvfb server of one screen, on a display number it picks itself.
class XServer {
 public:
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct ProcessResult {
  int status = -1;  // the exit status; -1 when killed for taking too long or not started
  std::string out;
  std::string err;
};

// A child process with its own environment additions and working folder; its output goes to
// files in that folder.
class Process {
 public:
  // `environment`: "NAME=value" to set, "NAME" alone to remove.
  Process(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          const std::string& folder);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  pid_t pid() const { return pid_; }
  void signal(int number) const;
  // Waits up to `seconds` for the end, then kills the process.
  ProcessResult wait(double seconds);

 private:
  pid_t pid_ = -1;
  std::string outPath_;
  std::string errPath_;
  bool waited_ = false;
};

// Runs a program to its end (at most `seconds`).
ProcessResult run(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& folder,
                  double seconds = 60);

// xdotool on the X server: runs it with `arguments` and returns what it printed.
ProcessResult xdotool(const XServer& server, const TempFolder& folder,
                      std::vector<std::string> arguments);
// Waits until the window of process `pid` is shown and gives it the keyboard; returns its id
// (empty when none was shown).
std::string waitForWindow(const XServer& server, const TempFolder& folder, pid_t pid);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// Empty images (width 0) when the file cannot be read.
Image loadPng(const std::string& path);
Image loadBmp(const std::string& path);

// Compares a window's frame with the 640 x 350 picture: every picture pixel, sampled at its
// centre in the 4:3 letterbox of the frame, must show `lit` where the picture is lit and black
// elsewhere (within a small tolerance), and the bars must be black. Cells listed in `skip`
// (row, column pairs counted from 1) are left out. Returns a description of the first
// differences, empty when none.
std::string compareFrame(const Image& frame, const Image& picture, bool squarePixels,
                         std::uint32_t lit, const std::vector<std::pair<int, int>>& skip = {});

void sleepSeconds(double seconds);

// Waits until `done` holds, checking every 20 ms, at most `seconds`.
template <typename Condition>
bool waitFor(Condition done, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.02) {
    if (done()) return true;
    sleepSeconds(0.02);
  }
  return done();
}

}  // namespace conquest::test
