/*
 * Checks how SDL input is shared out between the game and the window. keyFromKeysym turns keys
 * that type no character into game keys, queueText takes characters from text input, and
 * windowCommand picks out the presses the window keeps for itself. A press should be claimed by
 * one of these routes alone, so several tests also check that another gives nothing. Game keys
 * then wait in KeyQueue, a ring of fixed capacity that refuses new keys when full.
 */
#include "sdl/key_translation.hpp"

#include <gtest/gtest.h>

namespace conquest {
namespace {

// Builds the key event's description without a window or a real key press. The sym comes from
// SDL's current layout, so a test that depends on a particular letter sets it itself.
SDL_Keysym keysym(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Keysym sym{};
  sym.scancode = code;
  sym.sym = SDL_GetKeyFromScancode(code);
  sym.mod = mod;
  return sym;
}

TEST(KeyTranslation, KeysWithoutACharacterGiveTheirCodes) {
  struct Case {
    SDL_Scancode code;
    Uint16 mod;
    Key expected;
  };
  // The modifiers listed here must not change the result: Enter with Shift or Num Lock is still
  // 13, and Right with Alt is still scan code 77.
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_NONE, Key::character(13)},
      {SDL_SCANCODE_KP_ENTER, KMOD_NUM, Key::character(13)},
      {SDL_SCANCODE_RETURN, KMOD_LSHIFT, Key::character(13)},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, Key::character(8)},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, Key::character(27)},
      {SDL_SCANCODE_UP, KMOD_NONE, Key::scanCode(72)},
      {SDL_SCANCODE_DOWN, KMOD_NONE, Key::scanCode(80)},
      {SDL_SCANCODE_LEFT, KMOD_NONE, Key::scanCode(75)},
      {SDL_SCANCODE_RIGHT, KMOD_LALT, Key::scanCode(77)},
      {SDL_SCANCODE_HOME, KMOD_NONE, Key::scanCode(71)},
      {SDL_SCANCODE_END, KMOD_NONE, Key::scanCode(79)},
      {SDL_SCANCODE_PAGEUP, KMOD_NONE, Key::scanCode(73)},
      {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Key::scanCode(81)},
      {SDL_SCANCODE_INSERT, KMOD_NONE, Key::scanCode(82)},
      {SDL_SCANCODE_DELETE, KMOD_NONE, Key::scanCode(83)},
      {SDL_SCANCODE_F1, KMOD_NONE, Key::scanCode(59)},
      {SDL_SCANCODE_F5, KMOD_NONE, Key::scanCode(63)},
      {SDL_SCANCODE_F10, KMOD_NONE, Key::scanCode(68)},
      // The keypad without Num Lock is the navigation block.
      {SDL_SCANCODE_KP_8, KMOD_NONE, Key::scanCode(72)},
      {SDL_SCANCODE_KP_1, KMOD_NONE, Key::scanCode(79)},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, Key::scanCode(83)},
  };
  for (const Case& c : cases) {
    const std::optional<Key> key = keyFromKeysym(keysym(c.code, c.mod));
    ASSERT_TRUE(key.has_value()) << SDL_GetScancodeName(c.code);
    EXPECT_EQ(*key, c.expected) << SDL_GetScancodeName(c.code);
    // A key the game receives must not also set off a window command. Enter shows the difference:
    // with Shift it is the game's, with Alt the window's.
    EXPECT_EQ(windowCommand(keysym(c.code, c.mod)), WindowCommand::none);
  }
}

TEST(KeyTranslation, CharacterKeysModifiersAndUnusedKeysGiveNothing) {
  // Letters, digits and the keypad with Num Lock type characters, which come as text input.
  for (SDL_Scancode code :
       {SDL_SCANCODE_A, SDL_SCANCODE_F, SDL_SCANCODE_1, SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT,
        SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_TAB,
        SDL_SCANCODE_F12, SDL_SCANCODE_LGUI, SDL_SCANCODE_NUMLOCKCLEAR}) {
    EXPECT_FALSE(keyFromKeysym(keysym(code)).has_value()) << SDL_GetScancodeName(code);
  }
  // The same key without Num Lock gives scan code 72. With it the digit arrives as text input, so
  // a key from here as well would enter it twice.
  EXPECT_FALSE(keyFromKeysym(keysym(SDL_SCANCODE_KP_8, KMOD_NUM)).has_value());
}

TEST(KeyTranslation, TheWindowKeepsFullScreenAndScreenshotKeys) {
  EXPECT_EQ(windowCommand(keysym(SDL_SCANCODE_F11)), WindowCommand::toggleFullscreen);
  EXPECT_EQ(windowCommand(keysym(SDL_SCANCODE_RETURN, KMOD_LALT)), WindowCommand::toggleFullscreen);
  EXPECT_EQ(windowCommand(keysym(SDL_SCANCODE_KP_ENTER, KMOD_RALT)),
            WindowCommand::toggleFullscreen);
  EXPECT_EQ(windowCommand(keysym(SDL_SCANCODE_PRINTSCREEN)), WindowCommand::saveScreenshot);
  SDL_Keysym controlS = keysym(SDL_SCANCODE_S, KMOD_LCTRL);
  controlS.sym = SDLK_s;
  EXPECT_EQ(windowCommand(controlS), WindowCommand::saveScreenshot);
  controlS.mod = KMOD_NONE;  // "s" alone is the game's, as text
  EXPECT_EQ(windowCommand(controlS), WindowCommand::none);
  EXPECT_FALSE(keyFromKeysym(controlS).has_value());
  // Enter needs Alt to switch full screen; Ctrl does not do it.
  EXPECT_EQ(windowCommand(keysym(SDL_SCANCODE_RETURN, KMOD_LCTRL)), WindowCommand::none);
}

TEST(KeyTranslation, TextInputQueuesPrintableAsciiInOrder) {
  KeyQueue queue;
  // The result counts the keys lost to a full queue, not the characters filtered out: the next
  // call skips three characters and still returns 0, while five letters sent to a full queue
  // return 5.
  EXPECT_EQ(queueText("aB{ ~", queue), 0);
  // Non-ASCII characters (two and three UTF-8 bytes) and control characters are dropped.
  EXPECT_EQ(queueText("\xC3\xA9x\xE2\x82\xAC\t7", queue), 0);
  std::string typed;
  while (const std::optional<Key> key = queue.pop()) {
    // A zero scan marks a key that carries a character, whose value is in code.
    EXPECT_EQ(key->scan, 0);
    typed += static_cast<char>(key->code);
  }
  EXPECT_EQ(typed, "aB{ ~x7");
}

TEST(KeyQueue, KeepsOrderAndDropsKeysBeyondItsCapacity) {
  KeyQueue queue;
  EXPECT_FALSE(queue.pop().has_value());
  // Wrap round the ring once before filling it.
  for (int i = 0; i < 10; ++i) queue.push(Key::character('x'));
  for (int i = 0; i < 10; ++i) queue.pop();
  for (std::size_t i = 0; i < KeyQueue::capacity; ++i) {
    // The remainder keeps the number within a byte, and repeating after 200 keys rather than 256
    // makes the expected sequence explicit instead of leaving it to the cast.
    ASSERT_TRUE(queue.push(Key::scanCode(static_cast<std::uint8_t>(i % 200))));
  }
  EXPECT_FALSE(queue.push(Key::character('!')));
  std::string overflow(5, 'z');
  EXPECT_EQ(queueText(overflow.c_str(), queue), 5);
  // Refused keys leave the size as it was.
  EXPECT_EQ(queue.size(), KeyQueue::capacity);
  for (std::size_t i = 0; i < KeyQueue::capacity; ++i) {
    // The keys already waiting come out intact and in order, so a full queue loses the newest
    // keys, not the oldest. An empty optional never equals a Key, so a missing one fails here too.
    ASSERT_EQ(queue.pop(), Key::scanCode(static_cast<std::uint8_t>(i % 200)));
  }
  EXPECT_TRUE(queue.empty());
  // Once drained, the queue accepts keys again after having been full.
  EXPECT_TRUE(queue.push(Key::character('a')));
}

}  // namespace
}  // namespace conquest
