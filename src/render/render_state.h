#pragma once
// What chart drawing keeps: the colours of CURVADOR.CFG and the values the screen run of a
// chart leaves for the plotter run.

#include <cstdint>
#include <memory>

#include "layout/resources.h"
#include "platform/sinks.h"
#include "platform/types.h"

namespace cv {

// Settings read from CURVADOR.CFG at every resource load.
struct Settings {
  Table<int16_t, 1, ConfiguredCurveColours> ConfiguredCurveColour;
  Table<int16_t, 1, ConfiguredCurveColours> CurveColour;
  int16_t BackgroundColour = 0;
  int16_t DrawingColour = 0;
};

// Values the screen run of a chart leaves for the plotter run.
struct RenderState {
  int16_t FrameTop = 0;
  int16_t FrameBottom = 0;
  ShortString<1> PenText;
  ShortString<5> PlotXText;
  ShortString<4> PlotYText;
  Table<uint8_t, 1, 5> LabelShift;
  std::unique_ptr<ByteSink> PlotterFile;
};

}  // namespace cv
