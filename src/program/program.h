#pragma once
// The state of one run: the state each module owns, side by side, and the platform the run is on.
// One Program is passed by reference; there are no hidden globals. Every module's state header
// includes only the layouts and the platform layer, so any module can include this one.

#include "control/control_state.h"
#include "curvedata/curvedata_state.h"
#include "display/display_state.h"
#include "forms/forms_state.h"
#include "platform/machine/platform.h"
#include "render/render_state.h"

namespace cv {

struct Program {
  explicit Program(Platform& p) : platform(p) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  Settings settings;
  Options options;
  ChartDefinition chart;
  CycleState cycle;
  CurveFiles files;
  DisplayState display;
  FormsState forms;
  RecordBuffers buffers;
  BuilderState builder;
  ConversionMemory conversion;
  RenderState render;
};

}  // namespace cv
