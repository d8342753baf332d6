// The functions the page's script calls to drive the mid-end (midend/mid_end.hpp), as the window's
// loop does: a key typed (by the name the browser gives it), the pointer over a country, a click
// or a tap, a key of the panel or the keypad, the size class, the tint key. Each answers with the
// mid-end's actions (midend/description_json.hpp) for the script to carry out, or with what the
// pointer shows; the script decides nothing itself.

#include "web/page_midend.hpp"

#include <emscripten.h>

#include <string>

#include "midend/description_json.hpp"
#include "midend/key_names.hpp"
#include "web/page_additions.hpp"

namespace conquest {

namespace {

MidEnd*& served() {
  static MidEnd* midEnd = nullptr;
  return midEnd;
}

// The answer's text, kept until the next call.
const char* answer(const nlohmann::json& json) {
  static std::string text;
  text = json.dump();
  return text.c_str();
}

Key keyOf(int code, int scan) {
  return Key{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(scan & 0xFF)};
}

std::optional<int> countryOrNone(int country) {
  return country > 0 ? std::optional<int>(country) : std::nullopt;
}

}  // namespace

void servePage(MidEnd* midEnd) {
  served() = midEnd;
}

}  // namespace conquest

using namespace conquest;

extern "C" {

// The game's key for a keyboard event's key name, as code + 256 x scan code; -1 for a key the
// game has no use for (it stays the browser's).
EMSCRIPTEN_KEEPALIVE int conquest_key_named(const char* name) {
  const std::optional<Key> key = keyNamed(name);
  return key ? key->code + 256 * key->scan : -1;
}

// A key the player typed, with `queued` keys waiting in the page's queue: the actions.
EMSCRIPTEN_KEEPALIVE const char* conquest_typed(int code, int scan, int queued) {
  if (served() == nullptr) return answer(nlohmann::json::array());
  served()->keysQueued(static_cast<std::size_t>(queued < 0 ? 0 : queued));
  return answer(actionsJson(served()->keyTyped(keyOf(code, scan))));
}

// A key of the panel, the keypad or an offer pressed: the actions.
EMSCRIPTEN_KEEPALIVE const char* conquest_pressed(int code, int scan, int queued) {
  if (served() == nullptr) return answer(nlohmann::json::array());
  served()->keysQueued(static_cast<std::size_t>(queued < 0 ? 0 : queued));
  return answer(actionsJson(served()->pressed(keyOf(code, scan))));
}

// The pointer over `country` (0: none): what the pointer shows now.
EMSCRIPTEN_KEEPALIVE const char* conquest_point(int country) {
  if (served() == nullptr) return answer(nullptr);
  served()->pointAt(countryOrNone(country));
  return answer(pointerJson(served()->describe()));
}

// A click (`touch` 0) or a tap (1) on the map, on `country` with `nearest` the country nearest a
// finger (0: none), with `queued` keys waiting: the actions.
EMSCRIPTEN_KEEPALIVE const char* conquest_click(int country, int nearest, int touch, int queued) {
  if (served() == nullptr) return answer(nlohmann::json::array());
  served()->keysQueued(static_cast<std::size_t>(queued < 0 ? 0 : queued));
  return answer(actionsJson(served()->clicked({countryOrNone(country), countryOrNone(nearest)},
                                              touch != 0 ? Pointing::touch : Pointing::mouse)));
}

// The page's size class: 1 narrow (a phone), 0 wide.
EMSCRIPTEN_KEEPALIVE void conquest_size_class(int narrow) {
  if (served() != nullptr)
    served()->setSizeClass(narrow != 0 ? SizeClass::narrow : SizeClass::wide);
}

// The tint key or button: the tints as they are now ({"words", "on", "shown", "mode"}).
EMSCRIPTEN_KEEPALIVE const char* conquest_tints_step() {
  if (served() == nullptr) return answer(nullptr);
  served()->stepTints();
  const Description& shown = served()->describe();
  keepShownTints(shown.tints);
  return answer(tintsJson(shown));
}
}
