/*
 * Translates SDL keyboard input into the game's keys by two routes. Key presses give Enter,
 * Backspace, Escape, function and navigation keys, found by physical position; printable
 * characters come only from text input, so a letter is not entered twice. Window commands are
 * recognised separately.
 */
#include "platform/sdl/key_translation.hpp"

namespace conquest {

namespace {

constexpr std::optional<Key> scan(std::uint8_t code) {
  return Key::scanCode(code);
}

// The keypad's second meaning with Num Lock off: the navigation keys printed on it.
std::optional<Key> keypadNavigation(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_KP_8:
      return scan(scancode::up);
    case SDL_SCANCODE_KP_2:
      return scan(scancode::down);
    case SDL_SCANCODE_KP_4:
      return scan(scancode::left);
    case SDL_SCANCODE_KP_6:
      return scan(scancode::right);
    case SDL_SCANCODE_KP_7:
      return scan(scancode::home);
    case SDL_SCANCODE_KP_1:
      return scan(scancode::end);
    case SDL_SCANCODE_KP_9:
      return scan(scancode::pageUp);
    case SDL_SCANCODE_KP_3:
      return scan(scancode::pageDown);
    case SDL_SCANCODE_KP_0:
      return scan(scancode::insert);
    case SDL_SCANCODE_KP_PERIOD:
      return scan(scancode::del);
    default:
      return std::nullopt;
  }
}

// The main Enter, the keypad's and SDL's second Return are treated alike, whatever Num Lock says.
bool isEnter(SDL_Scancode code) {
  return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
         code == SDL_SCANCODE_RETURN2;
}

}  // namespace

// Ask this before keyFromKeysym, which ignores Alt and would turn Alt+Enter into a plain Enter for
// the game.
WindowCommand windowCommand(const SDL_Keysym& keysym) {
  if (keysym.scancode == SDL_SCANCODE_F11) return WindowCommand::toggleFullscreen;
  if (isEnter(keysym.scancode) && (keysym.mod & KMOD_ALT) != 0) {
    return WindowCommand::toggleFullscreen;
  }
  if (keysym.scancode == SDL_SCANCODE_PRINTSCREEN) return WindowCommand::saveScreenshot;
  return WindowCommand::none;
}

// An empty result means that the press itself is no key for the game, though text may still follow
// from it.
std::optional<Key> keyFromKeysym(const SDL_Keysym& keysym) {
  const SDL_Scancode code = keysym.scancode;
  if (isEnter(code)) return Key::character(static_cast<char>(keys::enter));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    // SDL numbers F1 to F10 consecutively, so F3 is f1 + 2. F11 lies outside the range and stays a
    // window command.
    return scan(static_cast<std::uint8_t>(scancode::f1 + (code - SDL_SCANCODE_F1)));
  }
  switch (code) {
    case SDL_SCANCODE_BACKSPACE:
      return Key::character(static_cast<char>(keys::backspace));
    case SDL_SCANCODE_ESCAPE:
      return Key::character(static_cast<char>(keys::escape));
    case SDL_SCANCODE_UP:
      return scan(scancode::up);
    case SDL_SCANCODE_DOWN:
      return scan(scancode::down);
    case SDL_SCANCODE_LEFT:
      return scan(scancode::left);
    case SDL_SCANCODE_RIGHT:
      return scan(scancode::right);
    case SDL_SCANCODE_HOME:
      return scan(scancode::home);
    case SDL_SCANCODE_END:
      return scan(scancode::end);
    case SDL_SCANCODE_PAGEUP:
      return scan(scancode::pageUp);
    case SDL_SCANCODE_PAGEDOWN:
      return scan(scancode::pageDown);
    case SDL_SCANCODE_INSERT:
      return scan(scancode::insert);
    case SDL_SCANCODE_DELETE:
      return scan(scancode::del);
    default:
      break;
  }
  // With Num Lock on the keypad types digits, which arrive as text.
  if ((keysym.mod & KMOD_NUM) == 0) return keypadNavigation(code);
  return std::nullopt;
}

// Returns how many characters the queue refused. Skipped bytes are not counted: an "é" arrives as
// two bytes above 126 and adds nothing. A refusal does not end the loop, so the count covers the
// whole text.
int queueText(const char* utf8, KeyQueue& queue) {
  int dropped = 0;
  for (const char* p = utf8; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte < 32 || byte > 126) continue;  // control characters and every byte of non-ASCII
    if (!queue.push(Key::character(static_cast<char>(byte)))) ++dropped;
  }
  return dropped;
}

}  // namespace conquest
