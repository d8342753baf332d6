/*
 * Checks a terminal from both ends: events pushed into SDL's queue must come out as keys or as a
 * StopRequest, and a presented picture must show up in the renderer's pixels. Each test opens its
 * terminal on the fixture's window and renderer, then drives it through waitKey, pause, present or
 * capture. The frame tests build the expected image from the picture's own pixels and compare it
 * with a capture loaded from disk or with the renderer's output read directly.
 */
#include "sdl/sdl_terminal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "screen/picture.hpp"
#include "sdl/window_harness.hpp"
#include "session/resume_terminal.hpp"

namespace conquest {
namespace {

using Clock = std::chrono::steady_clock;

// The terminal in a window of SDL's display-less video driver, fed with events pushed through
// SDL's own queue, the path the real keyboard's events take.
class TerminalFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hint has to be set before SDL_Init, which is where the video driver is chosen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("conquest", 0, 0, 1280, 960, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  // This also runs after a failed assertion in SetUp, hence the null checks. The terminal goes
  // first because it was given both pointers, then the renderer before its window.
  void TearDown() override {
    terminal_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // A second call destroys the previous terminal, so a reference returned earlier must not be used
  // after it.
  SdlTerminal& open(Aspect aspect = Aspect::screen43) {
    terminal_ = std::make_unique<SdlTerminal>(window_, renderer_, aspect);
    return *terminal_;
  }

  static void pushKey(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
  }
  // Tests call this from a second thread as well: it touches no fixture state, and SDL_PushEvent
  // may be called from any thread and copies the event. Text longer than the event's fixed array
  // is cut short, still terminated.
  static void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    SDL_PushEvent(&event);
  }
  static void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlTerminal> terminal_;
};

// Nine events give five keys. The F key press yields nothing by itself, since its text event
// follows, and F11, Alt with Return and Shift alone must leave no trace between the others.
TEST_F(TerminalFixture, KeysArriveInTheOrderPressedAndWindowKeysStayOut) {
  SdlTerminal& terminal = open();
  EXPECT_EQ(terminal.keysWaiting(), 0u);
  pushKey(SDL_SCANCODE_UP);
  pushKey(SDL_SCANCODE_F);  // its character comes as text
  pushText("F");
  pushKey(SDL_SCANCODE_F11);
  pushKey(SDL_SCANCODE_RETURN, KMOD_LALT);
  pushText("b");
  pushKey(SDL_SCANCODE_KP_ENTER);
  pushKey(SDL_SCANCODE_LSHIFT);
  pushKey(SDL_SCANCODE_F10);
  EXPECT_EQ(terminal.waitKey(), Key::scanCode(72));
  EXPECT_EQ(terminal.waitKey(), Key::character('F'));
  EXPECT_EQ(terminal.waitKey(), Key::character('b'));
  EXPECT_EQ(terminal.waitKey(), Key::character(13));
  EXPECT_EQ(terminal.waitKey(), Key::scanCode(68));
  EXPECT_EQ(terminal.keysWaiting(), 0u);
}

TEST_F(TerminalFixture, KeysPressedDuringAPauseWaitForTheNextRead) {
  SdlTerminal& terminal = open();
  // The key is pushed about 20 ms into a pause of 150 ms, so it arrives while the terminal is
  // waiting, not before.
  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pushText("7");
  });
  const Clock::time_point start = Clock::now();
  terminal.pause(150);
  typist.join();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(150));  // one millisecond a step
  // Counting must not consume the key, as the next read still has to return it.
  EXPECT_EQ(terminal.keysWaiting(), 1u);
  EXPECT_EQ(terminal.waitKey(), Key::character('7'));
}

TEST_F(TerminalFixture, ClosingTheWindowStopsEveryWait) {
  SdlTerminal& terminal = open();
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pushQuit();  // what SDL sends for a signal, or when the last window closes
  });
  try {
    terminal.pause(10 * 60 * 1000);  // ten minutes, unless the close ends it
    ADD_FAILURE() << "the pause outlived the window";
  } catch (const StopRequest& stop) {
    EXPECT_EQ(stop.reason, StopReason::windowClosed);
  }
  closer.join();
  // The stop lasts: no further quit event is pushed, yet a later read and even a pause of zero
  // must throw.
  EXPECT_THROW(terminal.waitKey(), StopRequest);
  EXPECT_THROW(terminal.pause(0), StopRequest);
}

TEST_F(TerminalFixture, TheWindowsCloseButtonStopsAReplayBeforeItsNextKey) {
  SdlTerminal& window = open();
  ResumeTerminal terminal(window, {Key::character('1'), Key::character('2')});
  pushText("3");
  EXPECT_EQ(terminal.waitKey(), Key::character('1'));
  // The close arrives with '2' still to be replayed and '3' typed, so the next read has a key to
  // give from either source and must throw all the same.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&event);
  EXPECT_THROW(terminal.waitKey(), StopRequest);
}

TEST_F(TerminalFixture, AReplayOverTheWindowComesFirstTakesNoTimeAndTheKeyboardFollows) {
  SdlTerminal& window = open();
  struct : KeySink {
    bool write(std::string_view text) override {
      bytes += text;
      return true;
    }
    std::string bytes;
  } record;
  ResumeTerminal terminal(window, {Key::character('4'), Key::character(13), Key::scanCode(80)});
  terminal.addRecord(record, true);
  // Both keys are queued before the replay is read, which shows that the replay takes precedence
  // rather than merely arriving earlier.
  pushText("{");
  pushKey(SDL_SCANCODE_BACKSPACE);
  EXPECT_EQ(terminal.waitKey(), Key::character('4'));
  const Clock::time_point start = Clock::now();
  terminal.pause(10 * 60 * 1000);  // a replay does not wait
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(terminal.waitKey(), Key::character(13));
  EXPECT_EQ(terminal.waitKey(), Key::scanCode(80));
  EXPECT_EQ(terminal.waitKey(), Key::character('{'));
  EXPECT_EQ(terminal.waitKey(), Key::character(8));
  // The record holds replayed and typed keys alike: 13 is written as a newline, scan code 80 as
  // {down}, and a typed brace is doubled, which keeps it distinct from the start of a key name.
  EXPECT_EQ(record.bytes, "4\n{down}{{\b");
}

TEST_F(TerminalFixture, AFailedScreenshotSaysWhyAndPlayGoesOn) {
  auto picture = std::make_unique<Picture>();
  SdlTerminal& terminal = open();
  terminal.present(*picture);
  // A current folder that no longer exists: nothing can be saved in it.
  const std::filesystem::path home = std::filesystem::current_path();
  {
    // The folder is removed at the end of this block while it is still the current one, leaving
    // the process in a directory that is gone.
    test::TempFolder folder;
    std::filesystem::current_path(folder.folder());
  }
  pushKey(SDL_SCANCODE_PRINTSCREEN);
  // Print Screen gives no key, so without this text waitKey would have nothing to return and would
  // block.
  pushText("y");
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // The screenshot is attempted inside this call, as the queued events are handled, so the output
  // is captured around it.
  const Key key = terminal.waitKey();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The current folder belongs to the whole process, so it is restored before the checks and
  // before later tests run.
  std::filesystem::current_path(home);
  EXPECT_EQ(key, Key::character('y'));
  EXPECT_EQ(out, "");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(err.rfind("conquest: the picture could not be saved: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// Any entry other than 0 becomes white here; the colour the frame should really show is passed to
// compareFrame separately.
test::Image imageOf(const PixelBuffer& buffer) {
  test::Image image{screenWidth, screenHeight, {}};
  for (std::uint8_t entry : buffer.pixels)
    image.pixels.push_back(entry == 0 ? 0xFF000000 : 0xFFFFFFFF);
  return image;
}

// Draws the terminal's frame and reads it back from the renderer.
test::Image frameOf(SdlTerminal& terminal) {
  // The folder is removed on return, by which time the image has been loaded into memory.
  test::TempFolder folder;
  std::string error;
  EXPECT_TRUE(terminal.capture(folder.path("frame.bmp"), error)) << error;
  return test::loadBmp(folder.path("frame.bmp"));
}

TEST_F(TerminalFixture, TheFrameIsThePictureEnlargedIntoItsLetterbox) {
  auto picture = std::make_unique<Picture>();
  picture->setMode(DisplayMode::graphics);
  picture->clear();
  // The slanted lines cover the inside, and the four lines after them mark the outermost rows and
  // columns, so a picture shifted or cropped by a pixel would differ.
  for (int x = 0; x < 640; x += 7) picture->drawLine(x, 0, 639 - x, 349);
  picture->drawLine(0, 0, 639, 0);
  picture->drawLine(0, 349, 639, 349);
  picture->drawLine(0, 0, 0, 349);
  picture->drawLine(639, 0, 639, 349);
  picture->writeCell(23, 1, 'A');
  picture->invertCell(24, 1);
  SdlTerminal& terminal = open();
  terminal.present(*picture);
  const test::Image expected = imageOf(picture->pixels());

  test::Image frame = frameOf(terminal);
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 960);
  EXPECT_EQ(test::compareFrame(frame, expected, false, 0xFFFFFFFF), "");

  // Resized to a wider shape: the picture keeps 4:3 between black bars.
  SDL_SetWindowSize(window_, 1920, 1080);
  terminal.present(*picture);
  frame = frameOf(terminal);
  ASSERT_EQ(frame.width, 1920);
  EXPECT_EQ(test::compareFrame(frame, expected, false, 0xFFFFFFFF), "");
  // At 1080 high a 4:3 picture is 1440 wide, leaving (1920 - 1440) / 2 = 240 columns of bar: 239
  // is the last of them and 240 the picture's first.
  EXPECT_EQ(frame.at(239, 540), 0xFF000000u);
  EXPECT_EQ(frame.at(240, 0), 0xFFFFFFFFu);  // the top line, first column of the picture
}

TEST_F(TerminalFixture, TheTextScreenIsLightGreyWithItsCursor) {
  auto picture = std::make_unique<Picture>();
  picture->clear();
  for (int column = 1; column <= 20; ++column) picture->writeCell(2, column, 'Q');
  picture->setCursor(2, 21);
  picture->setTextCursorVisible(true);
  SdlTerminal& terminal = open(Aspect::square);
  // This is exactly twice the 640 x 350 picture, so there are no bars and a picture pixel x, y
  // starts at 2x, 2y.
  SDL_SetWindowSize(window_, 1280, 700);
  terminal.present(*picture);
  const test::Image frame = frameOf(terminal);
  ASSERT_EQ(frame.width, 1280);
  ASSERT_EQ(frame.height, 700);
  EXPECT_EQ(test::compareFrame(frame, imageOf(picture->pixels()), true, 0xFFAAAAAA, {{2, 21}}), "");
  // The underline in the cursor's cell, two pixel rows near its bottom: 14..27 doubled.
  EXPECT_EQ(frame.at(2 * 160 + 1, 2 * (14 + 11)), 0xFFAAAAAAu);
  // Column 21 starts at 20 * 8 = 160 and row 2 at 14. Pixel row 5 of that cell lies above the
  // underline, so black here shows the cursor is not a solid block.
  EXPECT_EQ(frame.at(2 * 160 + 1, 2 * (14 + 5)), 0xFF000000u);
}

// What the renderer's output holds now, without drawing anything.
test::Image outputOf(SDL_Renderer* renderer) {
  test::Image image;
  SDL_GetRendererOutputSize(renderer, &image.width, &image.height);
  // The buffer must have its full size before the read, which writes four bytes a pixel with no
  // padding between rows.
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(),
                       image.width * 4);
  return image;
}

TEST_F(TerminalFixture, TheCursorBlinksAndTheRestOfTheFrameStays) {
  auto picture = std::make_unique<Picture>();
  picture->clear();
  for (int column = 1; column <= 20; ++column) picture->writeCell(2, column, 'Q');
  picture->setCursor(2, 21);
  picture->setTextCursorVisible(true);
  SdlTerminal& terminal = open(Aspect::square);
  SDL_SetWindowSize(window_, 1280, 700);
  terminal.present(*picture);
  const test::Image expected = imageOf(picture->pixels());
  const int x = 2 * 160 + 1;
  const int y = 2 * (14 + 11);  // the underline's first row
  // Watch the output through the pauses of a second: the cursor goes off and on again, and
  // everything else is the picture all along.
  std::vector<bool> phases;
  // Fifty pauses of 20 ms make the second. Nothing is presented again in the loop, so the blinking
  // has to come from pause itself.
  for (int step = 0; step < 50; ++step) {
    terminal.pause(20);
    const test::Image output = outputOf(renderer_);
    // The cursor's cell is left out of the comparison because its content depends on the moment;
    // the pixel test below covers it.
    ASSERT_EQ(test::compareFrame(output, expected, true, 0xFFAAAAAA, {{2, 21}}), "");
    const bool on = (output.at(x, y) & 0xFFFFFF) == 0xAAAAAA;
    ASSERT_TRUE(on || (output.at(x, y) & 0xFFFFFF) == 0) << std::hex << output.at(x, y);
    // Only changes are stored: on, on, off, off, on becomes three entries, the fewest that show
    // the cursor leaving one state and returning to it.
    if (phases.empty() || phases.back() != on) phases.push_back(on);
  }
  EXPECT_GE(phases.size(), 3u) << "the cursor did not blink";
}

}  // namespace
}  // namespace conquest
