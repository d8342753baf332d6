/*
 * Runs programs for the window tests and checks what they leave behind. An XServer gives a private
 * display, a TempFolder holds a test's files, and a Process runs a program there with its output
 * sent to files that are read back once it has ended. The xdotool helpers go through run, which is
 * a Process started and waited for in one call. Saved frames are loaded into an Image of
 * 0xAARRGGBB words, which compareFrame holds against the picture they should show.
 */
#include "sdl/window_harness.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "sdl/window_geometry.hpp"

namespace conquest::test {

namespace {

// Called in the child after a fork. It leaves through _exit, so that the child neither flushes
// buffers copied from the test process nor runs its exit handlers; status 127 then means that the
// program could not be started.
[[noreturn]] void execOrDie(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// The largest difference in any of the three colour bytes, with alpha left out: 0x102030 against
// 0x122A30 gives 10, from the middle byte.
int channelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    largest = std::max(largest, std::abs(d));
  }
  return largest;
}

}  // namespace

void sleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// mkdtemp fills in the X's within the pattern itself. If it fails, folder_ stays empty and the
// destructor removes nothing.
TempFolder::TempFolder() {
  std::string pattern = ::testing::TempDir() + "conquest-window-XXXXXX";
  if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// Leaves display_ empty if Xvfb is absent or does not start. With -displayfd and no display number
// given, Xvfb picks a free display itself, so servers running side by side do not collide.
XServer::XServer(int width, int height) {
  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) return;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(pipeEnds[0]);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    execOrDie({xvfb, "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
               std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
               "-noreset"});
  }
  ::close(pipeEnds[1]);
  // Xvfb writes its display number once it takes connections.
  std::string number;
  // The parent has closed its own write end by now; otherwise this read would never see the end of
  // the pipe if Xvfb died before writing its number.
  char c = 0;
  while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(pipeEnds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

// An environment entry "NAME=value" sets a variable and a bare "NAME" removes it, in the child
// only. The split is at the first '=', so a value may hold more of them. The output files are
// opened after the change of folder, so the folder has to be an absolute path.
Process::Process(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const std::string& folder)
    : outPath_(folder + "/.stdout-" + std::to_string(::getpid())),
      errPath_(folder + "/.stderr-" + std::to_string(::getpid())) {
  // The serial keeps the output files apart when one test runs several processes in the same
  // folder.
  static int serial = 0;
  ++serial;
  const std::string serialText = std::to_string(serial);
  outPath_.append("-").append(serialText);
  errPath_.append("-").append(serialText);
  pid_ = ::fork();
  if (pid_ == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    for (const std::string& entry : environment) {
      const std::size_t equals = entry.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(entry.c_str());
      } else {
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
      }
    }
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    execOrDie(arguments);
  }
}

// A child still running is killed and reaped by wait, before its output files are removed.
Process::~Process() {
  if (!waited_) wait(0);
  std::remove(outPath_.c_str());
  std::remove(errPath_.c_str());
}

void Process::signal(int number) const {
  // Once reaped, the pid may belong to another process, and after a failed fork it is -1, which
  // kill would take as every process it may signal.
  if (pid_ > 0 && !waited_) ::kill(pid_, number);
}

// Only the first call gives a result; later ones return a default one. A child that outlasts the
// time is killed. The status is set only when the program exits by itself, so a test that expects
// 128 + 15 = 143 after SIGTERM passes only if the program caught the signal and exited with that
// number.
ProcessResult Process::wait(double seconds) {
  ProcessResult result;
  if (pid_ <= 0 || waited_) return result;
  int status = 0;
  const bool ended = waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
  if (!ended) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  } else if (WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  waited_ = true;
  result.out = readFile(outPath_);
  result.err = readFile(errPath_);
  return result;
}

ProcessResult xdotool(const XServer& server, const TempFolder& folder,
                      std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  return run(arguments, {"DISPLAY=" + server.display()}, folder.folder(), 30);
}

// The search blocks until the process shows a window, bounded by the 30 seconds xdotool is given,
// and the result is empty if none came. The first window found gets the focus, because keys sent
// without naming a window go to the focused one.
std::string waitForWindow(const XServer& server, const TempFolder& folder, pid_t pid) {
  const ProcessResult found =
      xdotool(server, folder, {"search", "--sync", "--onlyvisible", "--pid", std::to_string(pid)});
  std::istringstream ids(found.out);
  std::string id;
  ids >> id;
  if (!id.empty()) xdotool(server, folder, {"windowfocus", "--sync", id});
  return id;
}

ProcessResult run(const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& folder,
                  double seconds) {
  Process process(arguments, environment, folder);
  return process.wait(seconds);
}

// A file that cannot be opened reads as an empty string, so a test may poll for one that does not
// exist yet.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
}

Image loadPng(const std::string& path) {
  Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return image;
  png.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(png.width) * png.height);
  // The pixels move into the image only after a full read, so a failed one returns the image as it
  // was constructed.
  if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return image;
  }
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels = std::move(pixels);
  return image;
}

Image loadBmp(const std::string& path) {
  Image image;
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return image;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) return image;
  image.width = surface->w;
  image.height = surface->h;
  image.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  // Copied row by row, because a surface's pitch may be wider than its pixels.
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->w)],
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                static_cast<std::size_t>(surface->w) * 4);
  }
  SDL_FreeSurface(surface);
  return image;
}

// Returns an empty string when the frame matches. A picture pixel with any colour must appear as
// `lit` and the others as black, so the picture's own colours are not compared.
std::string compareFrame(const Image& frame, const Image& picture, bool squarePixels,
                         std::uint32_t lit, const std::vector<std::pair<int, int>>& skip) {
  constexpr int tolerance = 24;
  constexpr std::uint32_t black = 0xFF000000;
  std::ostringstream differences;
  if (picture.width != 640 || picture.height != 350) return "the picture is not 640 x 350";
  const Rectangle place =
      letterbox(squarePixels ? Aspect::square : Aspect::screen43, {frame.width, frame.height});
  int count = 0;
  const auto differ = [&](int x, int y, std::uint32_t seen, std::uint32_t wanted,
                          const char* what) {
    if (count++ < 5) {
      differences << what << " (" << x << "," << y << "): 0x" << std::hex << seen << " not 0x"
                  << wanted << std::dec << "\n";
    }
  };
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      bool skipped = false;
      for (const auto& [row, column] : skip) {
        // Skipped cells are 8 x 14 pixels, with rows and columns counted from 1: pixel (8,14) lies
        // in row 2, column 2.
        skipped = skipped || (y / 14 + 1 == row && x / 8 + 1 == column);
      }
      if (skipped) continue;
      // Samples the frame at the centre of the place each picture pixel covers: in a 1280 x 960
      // frame, pixel (160,25) is looked up at (321,69).
      const int fx = place.x + static_cast<int>((x + 0.5) * place.width / 640);
      const int fy = place.y + static_cast<int>((y + 0.5) * place.height / 350);
      const std::uint32_t wanted = (picture.at(x, y) & 0xFFFFFF) != 0 ? lit : black;
      const std::uint32_t seen = frame.at(fx, fy);
      if (channelDistance(seen, wanted) > tolerance) differ(x, y, seen, wanted, "picture pixel");
    }
  }
  // The bars, sampled along the middle lines of the frame.
  for (int x = 0; x < place.x; ++x) {
    if (channelDistance(frame.at(x, frame.height / 2), black) > tolerance) {
      differ(x, frame.height / 2, frame.at(x, frame.height / 2), black, "bar");
    }
  }
  for (int y = 0; y < place.y; ++y) {
    if (channelDistance(frame.at(frame.width / 2, y), black) > tolerance) {
      differ(frame.width / 2, y, frame.at(frame.width / 2, y), black, "bar");
    }
  }
  if (count > 0) differences << count << " differences in all\n";
  return differences.str();
}

}  // namespace conquest::test
