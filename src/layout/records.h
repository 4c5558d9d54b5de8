#pragma once
// The 6144-byte record of curve data files and the work file, and where the fields of each
// record kind lie in it. Numbers are little-endian: 16-bit integers and 4-byte singles.

#include <array>
#include <cstdint>
#include <string_view>

namespace cv {

inline constexpr int CurveRecordSize = 6144;
// A record of 1536 four-byte cells: the x values (record 1), or one curve's y values.
inline constexpr int CellsPerRecord = 1536;

struct CurveRecord {
  std::array<uint8_t, CurveRecordSize> bytes{};
  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
};

// The work file holds the curves of the chart being worked on, curve i in record i.
inline constexpr std::string_view WorkFileName = "CURVADOR.WRK";

// ---- A curve data file --------------------------------------------------------------------------
// Record 0 the chart directory, record 1 the x values of every chart, then each chart: its
// header, followed by one record per curve.

inline constexpr int DirectoryRecord = 0;
inline constexpr int AbscissaRecordNumber = 1;
inline constexpr int FirstChartRecord = 2;
inline constexpr int ChartsPerFile = 20;
inline constexpr int CurvesPerChart = 10;
inline constexpr int TitleLength = 55;
inline constexpr int CurveNameLength = 55;
inline constexpr int LettersPerPage = 5;

// The directory: three arrays of one entry per chart 1..20.
inline constexpr int FirstRecordOffset = 0;   // 16-bit: the chart's header record, 0 for none
inline constexpr int RecordCountOffset = 40;  // 16-bit: its records, header included
inline constexpr int ChartMarkOffset = 80;    // one byte: 1 while the chart is listed

// A chart header.
inline constexpr int Title1Offset = 0;        // TitleLength characters
inline constexpr int Title2Offset = 55;       // TitleLength characters
inline constexpr int PointCountOffset = 110;  // 16-bit
inline constexpr int CurveCountOffset = 112;  // 16-bit
inline constexpr int ScaleLowOffset = 114;    // a single per curve 1..10
inline constexpr int ScaleHighOffset = 154;   // a single per curve 1..10
inline constexpr int CurveNameOffset = 194;   // CurveNameLength characters per curve 1..10
inline constexpr int Letters1Offset = 744;    // LettersPerPage letters of page 1
inline constexpr int Letters2Offset = 749;    // LettersPerPage letters of page 2

}  // namespace cv
