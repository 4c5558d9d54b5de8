#pragma once
// What the program's control keeps from pass to pass: the entries of the options form and the
// state of the main cycle, the options form and the chart form.

#include <cstdint>

#include "platform/values/types.h"

namespace cv {

// What the options form writes.
struct Options {
  ShortString<32> DataFileName{Blanks(32)};
  int16_t CurrentChart = 1;
  FixedText<4> PlotterPort{"COM1"};
  FixedText<5> CurvePen;
  FixedText<5> CurvePenSaved;
  bool BatchMode = false;
  Table<int16_t, 1, 20> ChartListSingle;
  Table<int16_t, 1, 20> ChartListBatch;
  Table<bool, 1, 20> ChartListed;
  float XFrom = 0;
  float XTo = 0;
  ShortString<5> XFromText{" 0.00"};
  ShortString<5> XToText{"99.99"};
  // The x range is the data's, taken by the last load; the texts show it as far as 5 characters
  // can, and while they are left as they are the options form keeps the range.
  bool XRangeFromData = false;
};

// State of the main cycle, the options form and the chart form.
struct CycleState {
  int16_t CycleCount = 1;
  int16_t BatchCursor = 0;
  bool BatchFinished = false;
  bool SkipChartOnce = true;
  bool ChartFormFresh = true;
  bool DataFileSwitched = false;
  bool DataFileChanged = false;
  bool ChartChanged = false;
  Table<bool, 1, 20> ChartExists;
  bool OptionsRetry = false;
  // The last attempt of the options form in this pass refused an entry: the next one waits for
  // the user, as accepting the same entries again by itself would refuse them again for ever.
  bool OptionsRefused = false;
  bool FormAutoEnter = false;
  bool FormValid = false;
  uint8_t FormKey = 0;
};

}  // namespace cv
