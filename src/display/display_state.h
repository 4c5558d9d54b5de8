#pragma once
// What the display keeps about the screen: which graphics screen the start-up found, the border
// colour set, and whether the printer has printed a hardcopy.

#include <cstdint>

namespace cv {

struct DisplayState {
  bool PrinterUsed = false;
  uint8_t BorderColour = 0;
  bool LowResScreen = false;
  bool HighResScreen = false;
};

}  // namespace cv
