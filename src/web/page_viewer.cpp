// The page's replay viewer: a ReplayController driven by the page's clock and keys. Every change
// of what is shown (the frame, playing or paused, the speed) draws the frame's picture and sends
// its description once; frames passed over while playing are never sought, so a fast replay
// costs one seek a shown frame.

#include "web/page_viewer.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "midend/description_json.hpp"
#include "midend/mid_end.hpp"
#include "midend/text_calls.hpp"
#include "replay/replay_controller.hpp"
#include "screen/picture.hpp"
#include "session/key_script.hpp"
#include "view/picture_paint.hpp"
#include "view/replay_view.hpp"
#include "web/handed_back.hpp"

// clang-format off
// The replay= script's bytes after their count as four bytes; the caller frees the block.
EM_JS(unsigned char*, conquest_viewer_script, (), {
  const text = Module.page.replayScript();
  const size = lengthBytesUTF8(text);
  const block = _malloc(size + 5);
  HEAPU32[block >> 2] = size;
  stringToUTF8(text, block + 4, size + 1);
  return block;
});
EM_JS(void, conquest_viewer_show, (const void* pixels, int x, int y, int width, int height,
                                   const char* json), {
  Module.page.viewerShow(pixels, x, y, width, height, UTF8ToString(json));
});
EM_JS(void, conquest_viewer_refused, (const char* message), {
  Module.page.viewerRefused(UTF8ToString(message));
});
// clang-format on

namespace conquest {

PageGameKeys& pageGameKeys() {
  static PageGameKeys keys;
  return keys;
}

namespace {

// The page keeps this many of the log's newest lines beside the viewer's picture.
constexpr std::size_t viewerLogLines = 400;

struct Viewer {
  int maxCycles = 0;
  std::unique_ptr<ReplayController> replay;
  std::uint64_t drawnVersion = ~std::uint64_t{0};
  std::unique_ptr<PaintedPicture> pixels = std::make_unique<PaintedPicture>();
};

Viewer& viewer() {
  static Viewer shown;
  return shown;
}

std::string replayText() {
  unsigned char* block = conquest_viewer_script();
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  std::string text(reinterpret_cast<const char*>(block + 4), size);
  std::free(block);
  return text;
}

// Shows the frame if anything shown changed since it was last drawn.
void draw() {
  Viewer& shown = viewer();
  if (!shown.replay || shown.replay->version() == shown.drawnVersion) return;
  shown.drawnVersion = shown.replay->version();
  const Picture& picture = shown.replay->game().screen.picture();
  paintPicture(picture.pixels(), picture.mode() == DisplayMode::text, *shown.pixels,
               PixelOrder::rgbaBytes);
  std::optional<Rectangle> cursor;
  if (picture.textCursorVisible()) {
    cursor = textCursorPixels(picture.cursorRow(), picture.cursorColumn());
  }
  const Rectangle box = cursor.value_or(Rectangle{});
  const std::string json = replayViewJson(describeReplay(*shown.replay), viewerLogLines).dump();
  conquest_viewer_show(shown.pixels->data(), box.x, box.y, box.width, box.height, json.c_str());
}

}  // namespace

void setViewerCycleLimit(int maxCycles) {
  viewer().maxCycles = maxCycles;
}

}  // namespace conquest

using namespace conquest;

extern "C" {

// Opens the viewer on the page's own game (`source` 0) or on replay='s script (1), paused at the
// start or, `atEnd`, at the end, playing at most the page's cycle limit. A script that does not
// parse is refused with the one-line message: 0, and no viewer.
EMSCRIPTEN_KEEPALIVE int conquest_viewer_open(int source, int atEnd) {
  std::vector<Key> keys;
  try {
    keys = parseKeyScript(source == 0 ? pageGameKeys().text() : replayText());
  } catch (const KeyScriptError& bad) {
    const char* name = source == 0 ? "the page's game" : "replay=";
    conquest_viewer_refused(
        (std::string("conquest: key script '") + name + "', " + bad.what()).c_str());
    return 0;
  }
  Viewer& shown = viewer();
  shown.replay = std::make_unique<ReplayController>(
      std::move(keys), shown.maxCycles >= 1 ? shown.maxCycles : defaultMaxCycles);
  if (atEnd != 0) shown.replay->apply(ReplayCommand::end, 0);
  shown.drawnVersion = ~std::uint64_t{0};
  draw();
  return 1;
}

// A viewer's key (or its button) at time `now` (ms): the mid-end's actions (none while the viewer
// stays; continue with these keys; close the viewer). A key that is not the viewer's does
// nothing.
EMSCRIPTEN_KEEPALIVE const char* conquest_viewer_key(int code, int scan, double now) {
  Viewer& shown = viewer();
  if (!shown.replay) return handedBack(actionsJson({Action{ActionKind::closeViewer}}).dump());
  std::string actions = viewerKeyCall(*shown.replay, code, scan, now);
  if (actions == "[]") draw();
  return handedBack(std::move(actions));
}

// Shows frame `frame` (a position of the page's slider).
EMSCRIPTEN_KEEPALIVE void conquest_viewer_seek(double frame, double now) {
  Viewer& shown = viewer();
  if (!shown.replay || !(frame >= 0)) return;
  const double last = static_cast<double>(shown.replay->frames().last());
  shown.replay->seek(static_cast<std::size_t>(frame < last ? frame : last), now);
  draw();
}

// Moves a playing replay on to the frame due at `now` and draws it: when the next frame is due,
// or -1 while paused.
EMSCRIPTEN_KEEPALIVE double conquest_viewer_advance(double now) {
  Viewer& shown = viewer();
  if (!shown.replay) return -1;
  shown.replay->advance(now);
  draw();
  return shown.replay->nextDue().value_or(-1);
}

EMSCRIPTEN_KEEPALIVE void conquest_viewer_close() {
  viewer().replay.reset();
}
}
