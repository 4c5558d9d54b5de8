#pragma once
// One-byte key codes: a plain key is its character code, an extended key its scan code alone.

#include <cstdint>

namespace cv::keys {

inline constexpr uint8_t BS = 8;
inline constexpr uint8_t TAB = 9;
inline constexpr uint8_t LF = 10;
inline constexpr uint8_t ENTER = 13;
inline constexpr uint8_t ESC = 27;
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
inline constexpr uint8_t CtrlEnd = 117;

// The form accepted (ENTER or LF, or the automatic acceptance).
inline constexpr uint8_t Accepted = 10;

}  // namespace cv::keys
