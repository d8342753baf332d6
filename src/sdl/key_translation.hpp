#pragma once

#include <SDL.h>

#include <optional>

#include "screen/key.hpp"
#include "sdl/key_queue.hpp"

namespace conquest {

// The keys the window keeps for itself; they never reach the game.
enum class WindowCommand { none, toggleFullscreen, saveScreenshot };

// The window's own meaning of a key press (Alt+Enter and F11: full screen; PrintScreen or Ctrl+S:
// save the picture), or none for a key meant for the game.
WindowCommand windowCommand(const SDL_Keysym& keysym);

// The game key for a key press that has no character: Enter, Backspace and Escape with their
// codes, the navigation keys and F1..F10 with their PC scan codes. Keys that type a character
// give nothing here: their character comes from the text input, which respects the keyboard
// layout and Caps Lock. Modifiers alone, and keys the game has no use for, give nothing.
std::optional<Key> keyFromKeysym(const SDL_Keysym& keysym);

// Queues the characters of a text input event, in order. Only printable ASCII reaches the game
// (the characters a key script can hold); other characters are dropped. Returns the number of
// keys the full queue had to drop.
int queueText(const char* utf8, KeyQueue& queue);

}  // namespace conquest
