#pragma once

#include <string>

#include "midend/mid_end.hpp"
#include "replay/replay_controller.hpp"

namespace conquest {

// The mid-end's calls as a front end across a language bridge makes them (the page's script,
// through web/page_midend.cpp): plain numbers and key names in, JSON text out
// (midend/description_json.hpp). Each does what the same call of MidEnd does for the window, so
// both front ends get the same answers.

// The game's key for a keyboard event's key name (midend/key_names.hpp) as code + 256 x scan
// code; -1 for a key the game has no use for.
int keyNamedCall(const char* name);
// A key typed, and a key of the panel, the keypad or an offer pressed, with `queued` keys waiting
// in the front end's queue: the actions.
std::string typedCall(MidEnd& midEnd, int code, int scan, int queued);
std::string pressedCall(MidEnd& midEnd, int code, int scan, int queued);
// The pointer over `country` (0: none): what the pointer shows now.
std::string pointCall(MidEnd& midEnd, int country);
// A click (`touch` 0) or a tap on `country`, `nearest` the country nearest a finger (0: none):
// the actions.
std::string clickCall(MidEnd& midEnd, int country, int nearest, int touch, int queued);
// The tint key: the tints now.
std::string tintsStepCall(MidEnd& midEnd);
// A viewer's key at `now` (ms): the actions.
std::string viewerKeyCall(ReplayController& replay, int code, int scan, double now);

}  // namespace conquest
