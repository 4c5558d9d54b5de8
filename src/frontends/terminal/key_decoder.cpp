// Terminal key sequences to the program's key bytes.
#include "frontends/terminal/key_decoder.h"

#include <array>
#include <optional>

#include "platform/characters/cp437.h"
#include "platform/machine/keys.h"

namespace cv::terminal {
namespace {

constexpr uint8_t Esc = 0x1B;

void PushExtended(std::vector<uint8_t>& keys, uint8_t scan) {
  keys.push_back(0);
  keys.push_back(scan);
}

// Parameter `index` (0-based) of a CSI parameter list "1;5", `fallback` when it is missing or
// empty. Sub-parameters after ":" are ignored.
int Param(std::string_view params, int index, int fallback) {
  size_t pos = 0;
  for (int i = 0; i < index; ++i) {
    pos = params.find(';', pos);
    if (pos == std::string_view::npos) return fallback;
    ++pos;
  }
  int value = 0;
  bool any = false;
  for (; pos < params.size() && params[pos] >= '0' && params[pos] <= '9'; ++pos) {
    if (value < 100000) value = value * 10 + (params[pos] - '0');
    any = true;
  }
  return any ? value : fallback;
}

bool CtrlModifier(int modifier) { return modifier > 1 && ((modifier - 1) & 4) != 0; }
bool AltModifier(int modifier) { return modifier > 1 && ((modifier - 1) & 2) != 0; }

// The key of "CSI n ~" (VT220 editing and function keys).
std::optional<uint8_t> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return keys::Home;
    case 2: return keys::Ins;
    case 3: return keys::Del;
    case 4:
    case 8: return keys::End;
    case 5: return keys::PgUp;
    case 6: return keys::PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint8_t>(keys::F1 + (n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint8_t>(keys::F6 + (n - 17));
    case 23: return keys::F11;
    case 24: return keys::F12;
    default: return std::nullopt;
  }
}

// The key of a final letter of CSI or SS3 (cursor keys, Home, End, F1..F4).
std::optional<uint8_t> LetterKey(char final) {
  switch (final) {
    case 'A': return keys::Up;
    case 'B': return keys::Down;
    case 'C': return keys::Right;
    case 'D': return keys::Left;
    case 'H': return keys::Home;
    case 'F': return keys::End;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return static_cast<uint8_t>(keys::F1 + (final - 'P'));
    default: return std::nullopt;
  }
}

// A key given by its Unicode code point in an extended report (CSI 27;m;c ~ or CSI c;m u).
// Alt with a letter, a digit or BS is the extended key it is when it comes as ESC and the key.
void CodePointKey(int cp, bool ctrl, bool alt, std::vector<uint8_t>& keys) {
  std::optional<uint8_t> altScan;
  if (alt && cp > 0 && cp < 0x80)
    altScan = cp == 127 || cp == 8 ? std::optional<uint8_t>(keys::AltBackspace)
                                   : keys::AltScan(static_cast<uint8_t>(cp));
  if (altScan)
    PushExtended(keys, *altScan);
  else if (cp == 13)
    keys.push_back(ctrl ? 10 : 13);  // Ctrl-ENTER is LF
  else if (cp == 127 || cp == 8)
    keys.push_back(8);
  else if (cp == 0 || (ctrl && cp == '@'))
    PushExtended(keys, keys::CtrlAt);  // a 0 alone starts an extended key
  else if (cp < 0x20)
    keys.push_back(static_cast<uint8_t>(cp));
  else if (ctrl && cp > '@' && cp <= 0x7E && cp != '`')
    keys.push_back(static_cast<uint8_t>(cp & 0x1F));
  else if (cp <= 0x10FFFF)
    keys.push_back(FoldToCp437(static_cast<char32_t>(cp)));  // ã types a
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<uint8_t>& keys) {
  held_.append(bytes);
  size_t pos = 0;
  while (pos < held_.size()) {
    size_t used = DecodeOne(std::string_view(held_).substr(pos), keys);
    if (used == 0) break;
    pos += used;
  }
  held_.erase(0, pos);
}

void KeyDecoder::Expire(std::vector<uint8_t>& keys) {
  if (held_.empty()) return;
  if (static_cast<uint8_t>(held_[0]) == Esc) {
    if (held_.size() == 1) {
      keys.push_back(Esc);
    } else if (held_.size() == 2) {
      // ESC "[" or ESC "O" with nothing after them: Alt with that key.
      uint8_t second = static_cast<uint8_t>(held_[1]);
      if (auto scan = keys::AltScan(second))
        PushExtended(keys, *scan);
      else
        keys.push_back(Esc), keys.push_back(second);
    }
  }
  // A sequence or UTF-8 character broken off in the middle is no key.
  held_.clear();
}

size_t KeyDecoder::DecodeOne(std::string_view s, std::vector<uint8_t>& keys) {
  uint8_t b = static_cast<uint8_t>(s[0]);
  if (b == Esc) return DecodeEscape(s, keys);
  if (b >= 0x80) return DecodeUtf8(s, keys);
  if (b == 0x7F || b == 0x08)
    keys.push_back(8);
  else if (b == 0)
    PushExtended(keys, keys::CtrlAt);  // Ctrl-@: a 0 byte alone would start an extended key
  else
    keys.push_back(b);
  return 1;
}

size_t KeyDecoder::DecodeEscape(std::string_view s, std::vector<uint8_t>& keys) {
  if (s.size() < 2) return 0;
  uint8_t second = static_cast<uint8_t>(s[1]);
  if (second == '[') return DecodeCsi(s, keys);
  if (second == 'O') return DecodeSs3(s, keys);
  if (auto scan = keys::AltScan(second)) {
    PushExtended(keys, *scan);
    return 2;
  }
  if (second == 0x7F || second == 0x08) {  // Alt-BS
    PushExtended(keys, keys::AltBackspace);
    return 2;
  }
  // ESC then anything else: the ESC key, and what follows is decoded on its own.
  keys.push_back(Esc);
  return 1;
}

size_t KeyDecoder::DecodeCsi(std::string_view s, std::vector<uint8_t>& keys) {
  // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
  if (s.size() >= 3 && s[2] == '[') {
    if (s.size() < 4) return 0;
    if (s[3] >= 'A' && s[3] <= 'E') PushExtended(keys, static_cast<uint8_t>(keys::F1 + (s[3] - 'A')));
    return 4;
  }
  constexpr size_t MaxSequence = 64;
  size_t i = 2;
  while (i < s.size()) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      CsiKey(s.substr(2, i - 2), static_cast<char>(c), keys);
      return i + 1;
    }
    // rxvt ends its Shift keys with "$" (Ctrl with "^" and Ctrl-Shift with "@": CsiKey).
    std::string_view params = s.substr(2, i - 2);
    if (c == '$' && (params.empty() || params[0] != '?')) {
      if (auto scan = TildeKey(Param(params, 0, 0))) PushExtended(keys, *scan);
      return i + 1;
    }
    if (c < 0x20 || c > 0x3F || i >= MaxSequence) return i;  // broken off: drop what came so far
    ++i;
  }
  return 0;
}

void KeyDecoder::CsiKey(std::string_view params, char final, std::vector<uint8_t>& keys) {
  if (!params.empty() && (params[0] == '?' || params[0] == '>')) {
    if (final == 'c' && params[0] == '?') {
      deviceAttributes_ = std::string(params.substr(1));
      deviceAttributesSeen_ = true;
    }
    return;  // reports of the terminal, not keys
  }
  int modifier = Param(params, 1, 1);
  bool ctrl = CtrlModifier(modifier);
  bool alt = AltModifier(modifier);
  if (final == '~') {
    int n = Param(params, 0, 0);
    if (n == 27) {  // xterm modifyOtherKeys: CSI 27 ; modifier ; code ~
      CodePointKey(Param(params, 2, -1), ctrl, alt, keys);
      return;
    }
    if (auto scan = TildeKey(n)) PushExtended(keys, ctrl ? keys::WithCtrl(*scan) : *scan);
    return;
  }
  if (final == '^' || final == '@') {  // rxvt: Ctrl, Ctrl-Shift
    if (auto scan = TildeKey(Param(params, 0, 0))) PushExtended(keys, keys::WithCtrl(*scan));
    return;
  }
  if (final == 'u') {  // CSI code ; modifier u
    CodePointKey(Param(params, 0, -1), ctrl, alt, keys);
    return;
  }
  if (final == 'Z') {
    PushExtended(keys, keys::ShiftTab);
    return;
  }
  if (auto scan = LetterKey(final)) PushExtended(keys, ctrl ? keys::WithCtrl(*scan) : *scan);
  // Anything else (focus, mouse, position reports) is no key.
}

size_t KeyDecoder::DecodeSs3(std::string_view s, std::vector<uint8_t>& keys) {
  size_t i = 2;
  int modifier = 1;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') modifier = s[i++] - '0';
  if (i >= s.size()) return 0;
  char final = s[i];
  if (final == 'M')
    keys.push_back(13);  // keypad ENTER
  else if (auto scan = LetterKey(final))
    PushExtended(keys, CtrlModifier(modifier) ? keys::WithCtrl(*scan) : *scan);
  else if (static_cast<uint8_t>(final) < 0x20 || static_cast<uint8_t>(final) > 0x7E)
    return i;  // broken off
  return i + 1;
}

size_t KeyDecoder::DecodeUtf8(std::string_view s, std::vector<uint8_t>& keys) {
  uint8_t lead = static_cast<uint8_t>(s[0]);
  size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                  : lead >= 0xE0 && lead < 0xF0 ? 3
                  : lead >= 0xC2 && lead < 0xE0 ? 2
                                                : 0;
  if (length == 0) return 1;  // not a UTF-8 lead byte: dropped
  char32_t cp = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < length; ++i) {
    if (i >= s.size()) return 0;
    uint8_t c = static_cast<uint8_t>(s[i]);
    if ((c & 0xC0) != 0x80) return i;  // broken character: dropped, the byte is decoded anew
    cp = (cp << 6) | (c & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (!overlong && cp <= 0x10FFFF) keys.push_back(FoldToCp437(cp));  // ã types a
  return length;
}

}  // namespace cv::terminal
