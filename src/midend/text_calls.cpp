/*
 * Wraps the mid-end's methods for a caller that can pass only numbers and text. Each call turns
 * its numbers into keys, countries or a pointing kind, runs one input, and returns either its
 * actions or the part of the new description it affects as JSON.
 */
#include "midend/text_calls.hpp"

#include <cstddef>
#include <optional>

#include "midend/description_json.hpp"
#include "midend/key_names.hpp"

namespace conquest {

namespace {

Key keyOf(int code, int scan) {
  // Only the low byte of each number is kept, so a packed value from keyNamedCall must be split by
  // the caller first.
  return Key{static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(scan & 0xFF)};
}

std::optional<int> countryOrNone(int country) {
  // Only the lower bound is checked here; MidEnd turns away numbers above the last country.
  return country > 0 ? std::optional<int>(country) : std::nullopt;
}

void queue(MidEnd& midEnd, int queued) {
  // A negative count cast to size_t would become huge and block every click.
  midEnd.keysQueued(static_cast<std::size_t>(queued < 0 ? 0 : queued));
}

}  // namespace

int keyNamedCall(const char* name) {
  const std::optional<Key> key = keyNamed(name == nullptr ? "" : name);
  // Code 13 with scan 0 gives 13, and code 0 with scan 2 gives 512. No key gives a negative
  // number, so -1 stays free for none.
  return key ? key->code + 256 * key->scan : -1;
}

std::string typedCall(MidEnd& midEnd, int code, int scan, int queued) {
  queue(midEnd, queued);
  return actionsJson(midEnd.keyTyped(keyOf(code, scan))).dump();
}

std::string pressedCall(MidEnd& midEnd, int code, int scan, int queued) {
  queue(midEnd, queued);
  return actionsJson(midEnd.pressed(keyOf(code, scan))).dump();
}

std::string pointCall(MidEnd& midEnd, int country) {
  midEnd.pointAt(countryOrNone(country));
  return pointerJson(midEnd.describe()).dump();
}

std::string clickCall(MidEnd& midEnd, int country, int nearest, int touch, int queued) {
  // Must come before the click, which types nothing while keys wait.
  queue(midEnd, queued);
  return actionsJson(midEnd.clicked({countryOrNone(country), countryOrNone(nearest)},
                                    touch != 0 ? Pointing::touch : Pointing::mouse))
      .dump();
}

std::string tintsStepCall(MidEnd& midEnd) {
  midEnd.stepTints();
  return tintsJson(midEnd.describe()).dump();
}

std::string viewerKeyCall(ReplayController& replay, int code, int scan, double now) {
  return actionsJson(MidEnd::viewerKey(replay, keyOf(code, scan), now)).dump();
}

}  // namespace conquest
