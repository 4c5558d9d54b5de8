#pragma once
// The state of the chart being worked on and of the curve data files: the chart definition, the
// record buffers, the work-file builder's and the conversion's own state, and the data and work
// files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout/records.h"
#include "platform/characters/cp437.h"
#include "platform/files/files.h"
#include "platform/values/types.h"

namespace cv {

// The chart being worked on: written by the chart form, loaded and saved by the work-file builder.
struct ChartDefinition {
  // The chart's two title lines, as the file holds them or as the user typed them.
  FixedText<55> ChartTitle1;
  FixedText<55> ChartTitle2;
  // The chart's curves, 0..10; curve i is letter 'A' + i - 1.
  int16_t CurveCount = 0;
  // Each curve's scale: the values at the bottom and the top of its axis.
  Table<float, 1, 10> ScaleLow;
  Table<float, 1, 10> ScaleHigh;
  // The curve letters of the two preview pages, packed to the front; the counts say how many of
  // them are in use (entries behind a count keep what was last written there).
  FixedText<5> PageLetters1;
  FixedText<5> PageLetters2;
  int16_t PageCount1 = 0;
  int16_t PageCount2 = 0;
  // The chart's points (at most a record's cells) and the x value of each.
  int16_t ChartPointCount = 0;
  Table<float, 1, CellsPerRecord> XValues;
  // The smallest and the largest of those x values; a chart without points leaves the largest
  // single and its negative.
  float DataXLow = 0;
  float DataXHigh = 0;
  // Each curve's name as its header holds it, and the part of it the chart form shows.
  Table<FixedText<55>, 1, 10> CurveNames;
  Table<ShortString<33>, 1, 10> CurveLabels;
  // The page being drawn, in drawing order, and its count.
  FixedText<5> ActiveLetters;
  int16_t ActiveCount = 0;
};

// One buffer per record kind, reused for every transfer of that kind and never cleared.
struct RecordBuffers {
  CurveRecord DirectoryBuffer;  // record 0 of the data file: the chart directory
  CurveRecord AbscissaBuffer;   // record 1: the x values
  CurveRecord HeaderBuffer;     // the header of the chart last loaded or saved
  CurveRecord CurveBuffer;      // a curve's record as the data file holds it
  CurveRecord WorkBuffer;       // a curve's record of the work file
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
  // The record last read or written: the chart's header, then each of its curves in turn (the
  // drawing reads the work file's records through it).
  int16_t CurrentRecord = 0;
  // Cleared by every load: while it is clear, the chart form gives a chart taken up anew the
  // letters saved with it.
  bool LettersReset = false;
  // The page letters of the chart last loaded, as its header holds them.
  FixedText<5> HeaderLetters1;
  FixedText<5> HeaderLetters2;
};

// Remembered from one text-file conversion to the next within a run.
struct ConversionMemory {
  // The text file named on the conversion form, which the next conversion offers again.
  ShortString<32> TextFileName{Blanks(32)};
};

// The rows of the data part of a conversion's text file.
struct DataRows {
  int read = 0;    // rows of numbers in the data part
  int points = 0;  // of them, the points of the chart
};

// The data part of the text file, column by column: row r's number v (0 is x, 1..N the
// columns) is values[v * rowRoom + r - 1], for the rows a chart holds. The room for rows is what
// the characters of the file can hold, so a file that declares more columns than it has costs
// no more memory than its characters.
struct TextTable {
  std::vector<std::string> names;   // of columns 1..N, in code page 437
  int changedNames = 0;             // names with a character that code page 437 does not hold
  std::string firstChanged;         // the first of them as it is stored
  std::unique_ptr<float[]> values;  // the numbers, as above
  size_t rowRoom = 0;               // rows each column has room for
  DataRows rows;                    // the rows read and the points kept
};

// Where a conversion put a chart in the curve data file.
struct ChartSlot {
  int headerRecord = 0;  // the chart's header record
  int recordCount = 0;   // its records, header included
  bool written = false;  // the chart was written by this conversion
};

// One text-file conversion, from F5 until it ends: the text file, read once at the first chart,
// and the charts written so far. The names of the text file's columns and the numbers of the
// rows a chart holds stay in memory for every curve of every chart.
struct TextConversion {
  TextEncoding encoding = TextEncoding::Automatic;  // of the text file
  TextFile text;                                    // the text file, once it is open
  bool textOpen = false;                            // the text file was opened
  bool dataFileCreated = false;                     // the curve data file was created by this conversion
  std::string dataFileName;                         // as it was created
  int columnCount = 0;                              // N, never below 0
  TextTable table;                                  // the text file's names and numbers, read at the first chart
  bool abscissaWritten = false;                     // the x values were written into record 1
  int pointCount = 0;                               // P, the points of every chart
  int lastChart = 0;                                // the chart written last, 0 before the first
  bool automatic = false;                           // the columns are dealt out ten to a chart
  int columnsLeft = 0;                              // in automatic mode, the columns not yet dealt out
  Table<ChartSlot, 1, ChartsPerFile> charts;        // where each chart went
  // The chart being built, and its records: the header, then the curves, written in one piece.
  int chart = 0;                          // its number
  int curveCount = 0;                     // M
  Table<int, 1, CurvesPerChart> columns;  // curve a's column of the text file
  // records[0] the header, records[a] curve a.
  std::vector<CurveRecord> records = std::vector<CurveRecord>(CurvesPerChart + 1);
};

// The curve data file and the work file.
struct CurveFiles {
  RecordFile DataFile;        // the curve data file the options form or a conversion opened
  RecordFile WorkFile;        // CURVADOR.WRK: the curves of the chart being worked on
  bool DataFileOpen = false;  // DataFile is open
  // A chart wrote or read the work file in this run: the program erases it when it ends.
  bool EraseWorkFileAtExit = false;
};

}  // namespace cv
