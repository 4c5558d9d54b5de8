#pragma once
// SDL keyboard events to the program's key bytes: a plain key is its code page 437 byte, an
// extended key 0 followed by its PC scan code (platform/machine/keys.h, shared with the terminal).
//
// Keys that type text arrive as SDL_TEXTINPUT and are mapped through code page 437; keys that
// type none (function and cursor keys, ENTER, BS, TAB, ESC) and keys held with Ctrl or Alt come
// from SDL_KEYDOWN. The text SDL sends after a key it took from the key event (the "p" of
// Alt-P) is no second key.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cv::window {

// What a key press means to the window itself rather than to the program.
enum class WindowKey { None, Screenshot, ZoomIn, ZoomOut };

// The bytes of a key pressed with the modifiers `mod`, appended to `keys`. Returns true when the
// key event itself gave the key (or was taken by the window), false when it is left to the text
// that follows it (or is no key at all, like Shift alone).
bool KeyDownBytes(SDL_Keycode sym, Uint16 mod, std::vector<uint8_t>& keys);
// The front-end's own keys: F12 and PrintScreen save a picture of the screen; Ctrl with "+"
// (or "=", the "+" key without Shift, or the keypad's +) and Ctrl with "-" (or the keypad's -)
// zoom in and out. The program has no key with Ctrl but Ctrl-End and Ctrl-ENTER, and a control
// character typed into a field is no key it knows.
WindowKey WindowKeyOf(SDL_Keycode sym, Uint16 mod);
// The code page 437 bytes of UTF-8 text; characters the code page lacks are dropped.
void TextBytes(const char* utf8, std::vector<uint8_t>& keys);

// Follows the stream of events and keeps out the text of keys the key event already gave: the
// one character of a letter or digit key taken with Ctrl or Alt, or of a zoom key, when it comes
// right after it. Other text (pasted, composed) is typed.
class KeyTranslator {
 public:
  // Appends the key bytes of `event` to `keys`; returns what the event means to the window.
  WindowKey Translate(const SDL_Event& event, std::vector<uint8_t>& keys);

 private:
  // The characters whose text right after the last key event is that key's echo; empty when
  // that key typed nothing itself.
  std::string taken_;
};

}  // namespace cv::window
