#pragma once
// What chart drawing keeps: the colours of CURVADOR.CFG and the values the screen run of a
// chart leaves for the plotter run.

#include <cstdint>
#include <memory>

#include "layout/resources.h"
#include "platform/ports/sinks.h"
#include "platform/values/types.h"

namespace cv {

// Settings read from CURVADOR.CFG at every resource load.
struct Settings {
  // The colours of curves 1..5 as the file gives them: the end letters of a high-resolution
  // screen move away from pixels in any of them.
  Table<int16_t, 1, ConfiguredCurveColours> ConfiguredCurveColour;
  // The colour curve ordinal k, its axis and its legend line are drawn in on a high-resolution
  // screen (a copy of the configured ones that the run may change).
  Table<int16_t, 1, ConfiguredCurveColours> CurveColour;
  // The background of a high-resolution screen.
  int16_t BackgroundColour = 0;
  // The colour of the sheet border, the plot frame, the titles and every text not of a curve.
  int16_t DrawingColour = 0;
};

// Values the screen run of a chart leaves for the plotter run.
struct RenderState {
  // The plot frame's top and bottom screen rows, set by the screen run; a point's place against
  // the frame is decided on them on both devices.
  int16_t FrameTop = 0;
  int16_t FrameBottom = 0;
  // The plotter pen in use, the character "SP" selects.
  ShortString<1> PenText;
  // The last computed plot x and y, as they went out: 5 and 4 characters right-aligned.
  ShortString<5> PlotXText;
  ShortString<4> PlotYText;
  // How many steps right the screen run moved the end letter of curve ordinal k (0 when it
  // stayed); the plot moves its letter as far.
  Table<uint8_t, 1, 5> LabelShift;
  // The plotter port of the plot being written; none between plots.
  std::unique_ptr<ByteSink> PlotterFile;
};

}  // namespace cv
