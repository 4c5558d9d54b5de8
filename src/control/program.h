#pragma once
// The program-wide state, grouped as the system groups it. One Program owns it all and is passed
// by reference; every variable not given another initial value starts zero, false or blank.

#include <array>
#include <cstdint>
#include <memory>

#include "curvedata/record.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace cv {

// Settings read from CURVADOR.CFG at every resource load.
struct Settings {
  Table<int16_t, 1, 5> ConfiguredCurveColour;
  Table<int16_t, 1, 5> CurveColour;
  int16_t BackgroundColour = 0;
  int16_t DrawingColour = 0;
};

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
};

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

// Open files and devices.
struct FilesAndDevices {
  RecordFile DataFile;
  RecordFile WorkFile;
  bool DataFileClosed = true;
  bool DataFileOpen = false;
  bool WorkFileWritten = false;
  bool PrinterUsed = false;
  uint8_t BorderColour = 0;
  bool LowResScreen = false;
  bool HighResScreen = false;
};

inline constexpr std::string_view TitleCode = "SULENERGIA-PQT-002-12.93";
inline constexpr std::string_view WorkFileName = "CURVADOR.WRK";
struct WindowRect {
  uint8_t top, left, bottom, right;
};
inline constexpr WindowRect FullScreenWindow{1, 1, 25, 80};

// The forms engine: the current screen, the value tables and the form state.
struct FormsState {
  RecordFile ScreenFile;
  RecordFile HelpFile;
  Table<int16_t, 0, 161> ScreenDirectory;
  std::array<uint8_t, 2320> HelpDirectory{};
  std::array<uint8_t, 2000> HelpPage{};

  // The current screen.
  uint8_t ItemCount = 0;
  uint8_t GridItemCount = 0;
  int16_t TextLineCount = 0;
  Table<uint8_t, 1, 50> ItemRow, ItemCol, ItemWidth, ItemDecimals, ItemSlot, ItemKind;
  std::array<std::array<uint8_t, 81>, 25> TextLines{};

  // Value tables.
  Table<ShortString<80>, 1, 35> TextValue;
  Table<ShortString<80>, 1, 20> LabelText;
  Table<int16_t, 1, 25> IntValue;
  Table<Real48, 1, 15> RealValue;
  Table<bool, 1, 1> LogicalValue;
  Table<bool, 1, 30> ItemMark;

  Table<bool, 1, 50> ItemInvalid;
  Table<uint8_t, 1, 50> ItemHelp;

  // Form state.
  uint8_t ScreenNumber = 0;
  bool ScreenPending = false;
  uint8_t FirstItem = 0, LastItem = 0, CurrentItem = 0;
  uint8_t CursorRow = 1, CursorCol = 1;
  bool CursorVisible = true;
  uint8_t StatusMessage = 0;
  bool StatusDirty = false;
  uint8_t ExitKeyCount = 0;
  Table<uint8_t, 1, 6> ExitKeys;
  uint8_t AllowedKeyCount = 0;
  Table<uint8_t, 1, 15> AllowedKeys;
  uint8_t FormResultKey = 0;
  uint8_t GeneralHelpWindow = 0;
  ShortString<11> FirmName;

  // The field editor's snapshot of the current field before the user changed it.
  bool NeedSnapshot = true;
  ShortString<80> FieldSnapshot;
  // EditForm with AutoEnter stops replacing keys after a failed automatic check.
  bool AutoEnterFailed = false;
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
  // A chart of the file was loaded since the file was opened: the letters were set to their
  // defaults and the typed title lines of another file forgotten.
  bool TitlesLoaded = false;
  // A title line the user typed on the chart form stays from chart to chart of the file; a line
  // that came from the file is replaced by each chart's own.
  bool Title1Typed = false;
  bool Title2Typed = false;
  int16_t CurrentRecord = 0;
  bool LettersReset = false;
};

// Remembered from one text-file conversion to the next within a run.
struct ConversionMemory {
  ShortString<32> TextFileName{Blanks(32)};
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

struct Program {
  explicit Program(Platform& p) : platform(p) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  Settings settings;
  Options options;
  ChartDefinition chart;
  CycleState cycle;
  FilesAndDevices files;
  FormsState forms;
  RecordBuffers buffers;
  BuilderState builder;
  ConversionMemory conversion;
  RenderState render;
};

}  // namespace cv
