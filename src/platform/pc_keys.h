#pragma once
// The PC keyboard's scan codes as the interactive front-ends deliver them (an extended key is
// 0 followed by one of these), and the two rules that turn a key held with Ctrl or Alt into
// another scan code. The terminal's key decoder and the window's key translator share them, so
// that a key gives the same bytes on both.

#include <array>
#include <cstdint>
#include <optional>

namespace cv {

// PC scan codes of the keys the front-ends deliver as extended keys.
enum Scan : uint8_t {
  ScanCtrlAt = 3,
  ScanAltBackspace = 14,
  ScanShiftTab = 15,
  ScanF1 = 59,
  ScanF6 = 64,
  ScanHome = 71,
  ScanUp = 72,
  ScanPgUp = 73,
  ScanLeft = 75,
  ScanRight = 77,
  ScanEnd = 79,
  ScanDown = 80,
  ScanPgDn = 81,
  ScanIns = 82,
  ScanDel = 83,
  ScanCtrlLeft = 115,
  ScanCtrlRight = 116,
  ScanCtrlEnd = 117,
  ScanCtrlPgDn = 118,
  ScanCtrlHome = 119,
  ScanAlt1 = 120,
  ScanF11 = 133,
  ScanF12 = 134,
  ScanCtrlPgUp = 132,
};

// The key a PC keyboard gives for Ctrl held with a cursor key; other keys stay as they are.
inline uint8_t WithCtrl(uint8_t scan) {
  switch (scan) {
    case ScanHome: return ScanCtrlHome;
    case ScanEnd: return ScanCtrlEnd;
    case ScanLeft: return ScanCtrlLeft;
    case ScanRight: return ScanCtrlRight;
    case ScanPgUp: return ScanCtrlPgUp;
    case ScanPgDn: return ScanCtrlPgDn;
    default: return scan;
  }
}

// Scan codes of Alt with a letter, from "a" to "z".
inline constexpr std::array<uint8_t, 26> AltLetterScan = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The scan code of Alt with a letter (either case) or a digit; nothing for other characters.
inline std::optional<uint8_t> AltScan(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return AltLetterScan[ch - 'a'];
  if (ch >= 'A' && ch <= 'Z') return AltLetterScan[ch - 'A'];
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(ScanAlt1 + (ch - '1'));
  if (ch == '0') return static_cast<uint8_t>(ScanAlt1 + 9);
  return std::nullopt;
}

}  // namespace cv
