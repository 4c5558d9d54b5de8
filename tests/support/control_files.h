#pragma once
// Small files for the program-control tests, written byte by byte: curve data files (directory,
// x record, chart headers, ordinates) and resource files with only what loading reads.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layout/records.h"
#include "layout/resources.h"

namespace cv::testfiles {

constexpr size_t RecordBytes = CurveRecordSize;

inline void PutI16(std::string& b, size_t at, int16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

inline void PutF32(std::string& b, size_t at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}

inline float GetF32(const std::string& b, size_t at) {
  uint32_t bits = 0;
  for (int k = 0; k < 4; ++k)
    bits |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(k)])) << (8 * k);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

inline int16_t GetI16(const std::string& b, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

inline void PutText(std::string& b, size_t at, const std::string& text, size_t width) {
  for (size_t k = 0; k < width; ++k) b[at + k] = k < text.size() ? text[k] : ' ';
}

struct ChartSpec {
  int number = 1;  // 1..20
  std::string title1, title2;
  std::vector<std::vector<float>> curves;  // y values of each curve
  std::vector<float> low, high;            // scales, one per curve
  std::string letters1 = "ABCDE", letters2 = "FGHIJ";
};

// A curve data file: record 0 the directory, record 1 the x values, then each chart's header
// directly followed by its curves, in the order given.
inline std::string CurveDataFile(const std::vector<float>& xs, const std::vector<ChartSpec>& charts) {
  size_t records = 2;
  for (const ChartSpec& c : charts) records += 1 + c.curves.size();
  std::string b(records * RecordBytes, '\0');
  for (size_t j = 0; j < xs.size(); ++j) PutF32(b, RecordBytes + 4 * j, xs[j]);
  int16_t next = 2;
  for (const ChartSpec& c : charts) {
    size_t n = static_cast<size_t>(c.number - 1);
    PutI16(b, FirstRecordOffset + 2 * n, next);
    PutI16(b, RecordCountOffset + 2 * n, static_cast<int16_t>(1 + c.curves.size()));
    b[ChartMarkOffset + n] = 1;
    size_t h = static_cast<size_t>(next) * RecordBytes;
    PutText(b, h + Title1Offset, c.title1, TitleLength);
    PutText(b, h + Title2Offset, c.title2, TitleLength);
    PutI16(b, h + PointCountOffset, static_cast<int16_t>(xs.size()));
    PutI16(b, h + CurveCountOffset, static_cast<int16_t>(c.curves.size()));
    for (size_t i = 0; i < c.curves.size(); ++i) {
      PutF32(b, h + ScaleLowOffset + 4 * i, i < c.low.size() ? c.low[i] : 0.0f);
      PutF32(b, h + ScaleHighOffset + 4 * i, i < c.high.size() ? c.high[i] : 0.0f);
      PutText(b, h + CurveNameOffset + CurveNameLength * i, "CURVA " + std::to_string(i + 1), CurveNameLength);
      size_t r = h + (i + 1) * RecordBytes;
      for (size_t j = 0; j < c.curves[i].size(); ++j) PutF32(b, r + 4 * j, c.curves[i][j]);
    }
    PutText(b, h + Letters1Offset, c.letters1, LettersPerPage);
    PutText(b, h + Letters2Offset, c.letters2, LettersPerPage);
    next = static_cast<int16_t>(next + 1 + static_cast<int16_t>(c.curves.size()));
  }
  return b;
}

// A screen file holding only its directory: 162 words, record numbers counted from 1.
inline std::string ScreenDirectoryFile(const std::vector<int16_t>& words) {
  std::string b(ScreenDirectoryRecords * ScreenRecordSize, '\0');
  for (size_t i = 0; i < words.size() && i < ScreenDirectoryWords; ++i) PutI16(b, 2 * i, words[i]);
  return b;
}

// A help file of only its directory records, whose byte k is (k * 7 + 3) mod 256.
inline std::string PatternedHelpFile() {
  std::string b(HelpDirectorySize, '\0');
  for (size_t k = 0; k < b.size(); ++k) b[k] = static_cast<char>((k * 7 + 3) % 256);
  return b;
}

}  // namespace cv::testfiles
