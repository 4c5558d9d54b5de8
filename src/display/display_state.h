#pragma once
// What the display keeps about the screen: the graphics screen the start-up found, the border
// colour set, and whether a hardcopy was printed.

#include <cstdint>

namespace cv {

// The graphics screen: none started yet, one of 200 lines, or one of more lines (348 to 480),
// which shows the configured colours, the intermediate axis labels and larger texts. Once
// started it stays what the start-up found.
enum class GraphicsResolution : uint8_t { None, Low, High };

struct DisplayState {
  // The graphics screen the start-up found, asked through LowResScreen and HighResScreen.
  GraphicsResolution Resolution = GraphicsResolution::None;
  bool LowResScreen() const { return Resolution == GraphicsResolution::Low; }
  bool HighResScreen() const { return Resolution == GraphicsResolution::High; }

  // The colour set for the text screen's border: 1 from the resource load on and after every
  // preview, 0 at the program's end.
  uint8_t BorderColour = 0;
  // A hardcopy was printed: from then on the main cycle resets the printer after every pass.
  bool PrinterUsed = false;
};

}  // namespace cv
