#pragma once
// The PC text screen every screen and help window is laid out on.

namespace cv {

inline constexpr int ScreenRows = 25;
inline constexpr int ScreenCols = 80;

}  // namespace cv
