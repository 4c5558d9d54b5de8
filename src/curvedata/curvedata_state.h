#pragma once
// The state of the chart being worked on and of the curve data files: the chart definition, the
// record buffers, the work-file builder's and the conversion's own state, and the data and work
// files.

#include <cstdint>

#include "layout/records.h"
#include "platform/files.h"
#include "platform/types.h"

namespace cv {

// The chart being worked on: written by the chart form, loaded and saved by the work-file builder.
struct ChartDefinition {
  FixedText<55> ChartTitle1;
  FixedText<55> ChartTitle2;
  int16_t CurveCount = 0;
  Table<float, 1, 10> ScaleLow;
  Table<float, 1, 10> ScaleHigh;
  FixedText<5> PageLetters1;
  FixedText<5> PageLetters2;
  int16_t PageCount1 = 0;
  int16_t PageCount2 = 0;
  int16_t ChartPointCount = 0;
  Table<float, 1, CellsPerRecord> XValues;
  float DataXLow = 0;
  float DataXHigh = 0;
  Table<FixedText<55>, 1, 10> CurveNames;
  Table<ShortString<33>, 1, 10> CurveLabels;
  FixedText<5> ActiveLetters;  // the page being drawn, in drawing order
  int16_t ActiveCount = 0;
};

// One buffer per record kind, reused for every transfer of that kind and never cleared.
struct RecordBuffers {
  CurveRecord DirectoryBuffer;
  CurveRecord AbscissaBuffer;
  CurveRecord HeaderBuffer;
  CurveRecord CurveBuffer;
  CurveRecord WorkBuffer;
};

// The work-file builder's own state.
struct BuilderState {
  // A chart of the file was loaded since the file was opened: the letters were set to the
  // chart's own and the typed title lines of another file forgotten.
  bool TitlesLoaded = false;
  // A title line the user typed on the chart form stays from chart to chart of the file; a line
  // that came from the file is replaced by each chart's own.
  bool Title1Typed = false;
  bool Title2Typed = false;
  int16_t CurrentRecord = 0;
  bool LettersReset = false;
  // The page letters of the chart last loaded, as its header holds them.
  FixedText<5> HeaderLetters1;
  FixedText<5> HeaderLetters2;
};

// Remembered from one text-file conversion to the next within a run.
struct ConversionMemory {
  ShortString<32> TextFileName{Blanks(32)};
};

// The curve data file and the work file.
struct CurveFiles {
  RecordFile DataFile;
  RecordFile WorkFile;
  bool DataFileOpen = false;
  // A chart wrote or read the work file in this run: the program erases it when it ends.
  bool EraseWorkFileAtExit = false;
};

}  // namespace cv
