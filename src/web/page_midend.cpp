// The functions the page's script calls to drive the mid-end (midend/mid_end.hpp), as the window's
// loop does: a key typed (by the name the browser gives it), the pointer over a country, a click
// or a tap, a key of the panel or the keypad, the tint key (the size class comes with the page's
// parameters). Each answers with the mid-end's actions for the script to carry out, or with what
// the pointer shows (midend/text_calls.hpp); the script decides nothing itself.

#include "web/page_midend.hpp"

#include <emscripten.h>

#include <string>

#include "midend/text_calls.hpp"
#include "web/handed_back.hpp"
#include "web/page_additions.hpp"

namespace conquest {

namespace {

MidEnd*& served() {
  static MidEnd* midEnd = nullptr;
  return midEnd;
}

}  // namespace

void servePage(MidEnd* midEnd) {
  served() = midEnd;
}

MidEnd* servedMidEnd() {
  return served();
}

}  // namespace conquest

using namespace conquest;

extern "C" {

// The calls of midend/text_calls.hpp; before the game has made its mid-end (and in a page that
// starts none) they answer no actions and no pointer.

EMSCRIPTEN_KEEPALIVE int conquest_key_named(const char* name) {
  return keyNamedCall(name);
}

EMSCRIPTEN_KEEPALIVE const char* conquest_typed(int code, int scan, int queued) {
  return handedBack(served() ? typedCall(*served(), code, scan, queued) : "[]");
}

EMSCRIPTEN_KEEPALIVE const char* conquest_pressed(int code, int scan, int queued) {
  return handedBack(served() ? pressedCall(*served(), code, scan, queued) : "[]");
}

EMSCRIPTEN_KEEPALIVE const char* conquest_point(int country) {
  return handedBack(served() ? pointCall(*served(), country) : "null");
}

EMSCRIPTEN_KEEPALIVE const char* conquest_click(int country, int nearest, int touch, int queued) {
  return handedBack(served() ? clickCall(*served(), country, nearest, touch, queued) : "[]");
}

// The tint key or button; the layer is painted in the new mode from now on.
EMSCRIPTEN_KEEPALIVE const char* conquest_tints_step() {
  if (!served()) return handedBack("null");
  std::string tints = tintsStepCall(*served());
  keepShownTints(served()->tints());
  return handedBack(std::move(tints));
}
}
