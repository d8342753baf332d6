#include "sdl/key_translation.hpp"

namespace conquest {

namespace {

struct ScanKey {
  SDL_Scancode key;
  std::uint8_t scan;
};

// The keys without a character, with their PC scan codes.
constexpr ScanKey navigationKeys[] = {
    {SDL_SCANCODE_UP, scancode::up},         {SDL_SCANCODE_DOWN, scancode::down},
    {SDL_SCANCODE_LEFT, scancode::left},     {SDL_SCANCODE_RIGHT, scancode::right},
    {SDL_SCANCODE_HOME, scancode::home},     {SDL_SCANCODE_END, scancode::end},
    {SDL_SCANCODE_PAGEUP, scancode::pageUp}, {SDL_SCANCODE_PAGEDOWN, scancode::pageDown},
    {SDL_SCANCODE_INSERT, scancode::insert}, {SDL_SCANCODE_DELETE, scancode::del},
};

// The keypad's second meaning with Num Lock off: the navigation keys printed on it.
constexpr ScanKey keypadKeys[] = {
    {SDL_SCANCODE_KP_8, scancode::up},     {SDL_SCANCODE_KP_2, scancode::down},
    {SDL_SCANCODE_KP_4, scancode::left},   {SDL_SCANCODE_KP_6, scancode::right},
    {SDL_SCANCODE_KP_7, scancode::home},   {SDL_SCANCODE_KP_1, scancode::end},
    {SDL_SCANCODE_KP_9, scancode::pageUp}, {SDL_SCANCODE_KP_3, scancode::pageDown},
    {SDL_SCANCODE_KP_0, scancode::insert}, {SDL_SCANCODE_KP_PERIOD, scancode::del},
};

// Searches the table from the front and returns its first match; the array's length is deduced, so
// a table can grow without a separate count.
template <std::size_t count>
std::optional<Key> lookUp(const ScanKey (&table)[count], SDL_Scancode key) {
  for (const ScanKey& entry : table) {
    if (entry.key == key) return Key::scanCode(entry.scan);
  }
  return std::nullopt;
}

bool isEnter(SDL_Scancode code) {
  return code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
         code == SDL_SCANCODE_RETURN2;
}

}  // namespace

WindowCommand windowCommand(const SDL_Keysym& keysym) {
  if (keysym.scancode == SDL_SCANCODE_F11) return WindowCommand::toggleFullscreen;
  if (isEnter(keysym.scancode) && (keysym.mod & KMOD_ALT) != 0) {
    return WindowCommand::toggleFullscreen;
  }
  if (keysym.scancode == SDL_SCANCODE_PRINTSCREEN) return WindowCommand::saveScreenshot;
  // Ctrl+S too, for a desktop that keeps PrintScreen for itself; it delivered nothing to the
  // game (a letter arrives as text, and Control gives none). The letter as the layout names it.
  if (keysym.sym == SDLK_s && (keysym.mod & KMOD_CTRL) != 0) return WindowCommand::saveScreenshot;
  return WindowCommand::none;
}

std::optional<Key> keyFromKeysym(const SDL_Keysym& keysym) {
  const SDL_Scancode code = keysym.scancode;
  if (isEnter(code)) return Key::character(static_cast<char>(keys::enter));
  if (code == SDL_SCANCODE_BACKSPACE) return Key::character(static_cast<char>(keys::backspace));
  if (code == SDL_SCANCODE_ESCAPE) return Key::character(static_cast<char>(keys::escape));
  // SDL numbers F1 to F10 consecutively, so the distance from F1 is added to the first scan code:
  // F3 gives scancode::f1 + 2.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) {
    return Key::scanCode(static_cast<std::uint8_t>(scancode::f1 + (code - SDL_SCANCODE_F1)));
  }
  if (std::optional<Key> key = lookUp(navigationKeys, code)) return key;
  // With Num Lock on the keypad types digits, which arrive as text.
  if ((keysym.mod & KMOD_NUM) == 0) return lookUp(keypadKeys, code);
  return std::nullopt;
}

int queueText(const char* utf8, KeyQueue& queue) {
  int dropped = 0;
  for (const char* p = utf8; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // UTF-8 builds other characters wholly from bytes above 127, so each is skipped entire.
    // Skipped bytes are not counted in the result, which reports a full queue only.
    if (byte < 32 || byte > 126) continue;  // control characters and every byte of non-ASCII
    if (!queue.push(Key::character(static_cast<char>(byte)))) ++dropped;
  }
  return dropped;
}

}  // namespace conquest
