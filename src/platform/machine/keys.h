#pragma once
// The PC keyboard's key codes, one byte each: a plain key is its character code, an extended key
// its scan code alone (the front-ends deliver it as 0 followed by the scan code). The program
// reads keys by these names, the front-ends produce them, and the two rules below turn a key held
// with Ctrl or Alt into another scan code, so that a key gives the same bytes on every front-end.

#include <array>
#include <cstdint>
#include <optional>

namespace cv::keys {

// Plain keys.
inline constexpr uint8_t BS = 8;
inline constexpr uint8_t TAB = 9;
inline constexpr uint8_t LF = 10;
inline constexpr uint8_t ENTER = 13;
inline constexpr uint8_t ESC = 27;

// Scan codes of extended keys.
inline constexpr uint8_t CtrlAt = 3;
inline constexpr uint8_t AltBackspace = 14;
inline constexpr uint8_t ShiftTab = 15;
inline constexpr uint8_t AltR = 19;
inline constexpr uint8_t AltP = 25;
inline constexpr uint8_t F1 = 59;
inline constexpr uint8_t F2 = 60;
inline constexpr uint8_t F3 = 61;
inline constexpr uint8_t F4 = 62;
inline constexpr uint8_t F5 = 63;
inline constexpr uint8_t F6 = 64;
inline constexpr uint8_t F7 = 65;
inline constexpr uint8_t F8 = 66;
inline constexpr uint8_t F9 = 67;
inline constexpr uint8_t F10 = 68;
inline constexpr uint8_t Home = 71;
inline constexpr uint8_t Up = 72;
inline constexpr uint8_t PgUp = 73;
inline constexpr uint8_t Left = 75;
inline constexpr uint8_t Right = 77;
inline constexpr uint8_t End = 79;
inline constexpr uint8_t Down = 80;
inline constexpr uint8_t PgDn = 81;
inline constexpr uint8_t Ins = 82;
inline constexpr uint8_t Del = 83;
inline constexpr uint8_t CtrlLeft = 115;
inline constexpr uint8_t CtrlRight = 116;
inline constexpr uint8_t CtrlEnd = 117;
inline constexpr uint8_t CtrlPgDn = 118;
inline constexpr uint8_t CtrlHome = 119;
inline constexpr uint8_t Alt1 = 120;  // Alt-1 .. Alt-9 and Alt-0 follow in turn
inline constexpr uint8_t CtrlPgUp = 132;
inline constexpr uint8_t F11 = 133;
inline constexpr uint8_t F12 = 134;
// Not a key: the window's pointer moved the preview's cursor (Keyboard::PushPointer).
inline constexpr uint8_t Pointer = 255;

// The key a PC keyboard gives for Ctrl held with a cursor key; other keys stay as they are.
inline uint8_t WithCtrl(uint8_t scan) {
  switch (scan) {
    case Home: return CtrlHome;
    case End: return CtrlEnd;
    case Left: return CtrlLeft;
    case Right: return CtrlRight;
    case PgUp: return CtrlPgUp;
    case PgDn: return CtrlPgDn;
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
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(Alt1 + (ch - '1'));
  if (ch == '0') return static_cast<uint8_t>(Alt1 + 9);
  return std::nullopt;
}

}  // namespace cv::keys
