// SDL key and text events to the program's key bytes.
#include "frontends/window/window_keys.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "platform/characters/cp437.h"
#include "platform/machine/keys.h"

namespace cv::window {
namespace {

void PushExtended(std::vector<uint8_t>& keys, uint8_t scan) {
  keys.push_back(0);
  keys.push_back(scan);
}

// Function keys give their scan code whatever is held with them.
std::optional<uint8_t> FunctionKeyScan(SDL_Keycode sym) {
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return static_cast<uint8_t>(keys::F1 + (sym - SDLK_F1));
  if (sym == SDLK_F11) return keys::F11;
  if (sym == SDLK_F12) return keys::F12;
  return std::nullopt;
}

std::optional<uint8_t> CursorKeyScan(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_HOME: return keys::Home;
    case SDLK_UP: return keys::Up;
    case SDLK_PAGEUP: return keys::PgUp;
    case SDLK_LEFT: return keys::Left;
    case SDLK_RIGHT: return keys::Right;
    case SDLK_END: return keys::End;
    case SDLK_DOWN: return keys::Down;
    case SDLK_PAGEDOWN: return keys::PgDn;
    case SDLK_INSERT: return keys::Ins;
    case SDLK_DELETE: return keys::Del;
    default: return std::nullopt;
  }
}

// The keypad's cursor keys while Num Lock is off; with it on they type their digits.
std::optional<uint8_t> KeypadCursorScan(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_7: return keys::Home;
    case SDLK_KP_8: return keys::Up;
    case SDLK_KP_9: return keys::PgUp;
    case SDLK_KP_4: return keys::Left;
    case SDLK_KP_6: return keys::Right;
    case SDLK_KP_1: return keys::End;
    case SDLK_KP_2: return keys::Down;
    case SDLK_KP_3: return keys::PgDn;
    case SDLK_KP_0: return keys::Ins;
    case SDLK_KP_PERIOD: return keys::Del;
    default: return std::nullopt;
  }
}

// The control character of Ctrl with a key, as a terminal sends it; nothing for keys that have
// none (their text is typed as it stands).
bool CtrlKeyBytes(SDL_Keycode sym, std::vector<uint8_t>& keys) {
  if (sym >= SDLK_a && sym <= SDLK_z) {
    keys.push_back(static_cast<uint8_t>(sym - SDLK_a + 1));
    return true;
  }
  switch (sym) {
    case SDLK_SPACE:
    case SDLK_2:
    case SDLK_AT: PushExtended(keys, keys::CtrlAt); return true;  // a 0 byte alone would start an extended key
    case SDLK_LEFTBRACKET: keys.push_back(27); return true;
    case SDLK_BACKSLASH: keys.push_back(28); return true;
    case SDLK_RIGHTBRACKET: keys.push_back(29); return true;
    case SDLK_6: keys.push_back(30); return true;
    default: return false;  // Ctrl-- (31 on a terminal) is the window's zoom key
  }
}

}  // namespace

WindowKey WindowKeyOf(SDL_Keycode sym, Uint16 mod) {
  if (sym == SDLK_F12 || sym == SDLK_PRINTSCREEN) return WindowKey::Screenshot;
  if (!(mod & KMOD_CTRL) || (mod & (KMOD_ALT | KMOD_MODE))) return WindowKey::None;
  switch (sym) {
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return WindowKey::ZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return WindowKey::ZoomOut;
    default: return WindowKey::None;
  }
}

bool KeyDownBytes(SDL_Keycode sym, Uint16 mod, std::vector<uint8_t>& keys) {
  // AltGr types characters of its own: they come as text.
  if (mod & KMOD_MODE) return false;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0;

  if (auto scan = FunctionKeyScan(sym)) {
    PushExtended(keys, *scan);
    return true;
  }
  auto cursor = CursorKeyScan(sym);
  if (!cursor && !(mod & KMOD_NUM)) cursor = KeypadCursorScan(sym);
  if (cursor) {
    PushExtended(keys, ctrl ? keys::WithCtrl(*cursor) : *cursor);
    return true;
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: keys.push_back(ctrl ? 10 : 13); return true;  // Ctrl-ENTER is LF
    case SDLK_BACKSPACE:
      if (alt)
        PushExtended(keys, keys::AltBackspace);
      else
        keys.push_back(8);
      return true;
    case SDLK_TAB:
      if (shift)
        PushExtended(keys, keys::ShiftTab);
      else
        keys.push_back(9);
      return true;
    case SDLK_ESCAPE: keys.push_back(27); return true;
    default: break;
  }
  if (alt && sym >= 0 && sym < 0x80) {
    if (auto scan = keys::AltScan(static_cast<uint8_t>(sym))) {
      PushExtended(keys, *scan);
      return true;
    }
  }
  if (ctrl && !alt) return CtrlKeyBytes(sym, keys);
  return false;
}

void TextBytes(const char* utf8, std::vector<uint8_t>& keys) {
  std::string_view s(utf8);
  size_t i = 0;
  while (i < s.size()) {
    uint8_t lead = static_cast<uint8_t>(s[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                    : lead >= 0xE0 && lead < 0xF0  ? 3
                    : lead >= 0xC2 && lead < 0xE0  ? 2
                                                   : 0;
    if (length == 0 || i + length > s.size()) return;  // not UTF-8: the rest is no text
    char32_t cp = length == 1 ? lead : lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
    for (size_t k = 1; k < length; ++k) {
      uint8_t c = static_cast<uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) return;
      cp = (cp << 6) | (c & 0x3F);
    }
    i += length;
    if (cp >= 0x20 && cp != 0x7F) keys.push_back(FoldToCp437(cp));  // ã types a
  }
}

WindowKey KeyTranslator::Translate(const SDL_Event& event, std::vector<uint8_t>& keys) {
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keycode sym = event.key.keysym.sym;
    const Uint16 mod = event.key.keysym.mod;
    taken_.clear();
    const WindowKey own = WindowKeyOf(sym, mod);
    // The text a zoom key sends is its own character, with or without Shift.
    if (own == WindowKey::ZoomIn) taken_ = "+=";
    if (own == WindowKey::ZoomOut) taken_ = "-_";
    if (own != WindowKey::None) return own;
    if (KeyDownBytes(sym, mod, keys) && sym > ' ' && sym < 0x7F) {
      const char c = static_cast<char>(sym);
      taken_ = {c, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))};
    }
  } else if (event.type == SDL_TEXTINPUT) {
    const char* text = event.text.text;
    const bool echo = !taken_.empty() && text[0] != 0 && text[1] == 0 && taken_.find(text[0]) != std::string::npos;
    taken_.clear();
    if (!echo) TextBytes(text, keys);
  }
  return WindowKey::None;
}

}  // namespace cv::window
