#pragma once
// Curve data file records assembled byte by byte from their layout, for the curve data tests.

#include <bit>
#include <cstdint>
#include <string>

#include "layout/records.h"

namespace cv::test {

inline constexpr size_t RecordBytes = CurveRecordSize;

inline std::string ZeroRecord() { return std::string(RecordBytes, '\0'); }

inline void PutWord(std::string& r, size_t at, int v) {
  r[at] = static_cast<char>(v & 0xFF);
  r[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void PutBits(std::string& r, size_t at, uint32_t bits) {
  for (int k = 0; k < 4; ++k) r[at + static_cast<size_t>(k)] = static_cast<char>((bits >> (8 * k)) & 0xFF);
}
inline void PutSingle(std::string& r, size_t at, float v) { PutBits(r, at, std::bit_cast<uint32_t>(v)); }
inline void PutChars(std::string& r, size_t at, const std::string& text, size_t width) {
  std::string t = text;
  t.resize(width, ' ');
  r.replace(at, width, t);
}
inline uint32_t BitsAt(const std::string& r, size_t at) {
  uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<uint8_t>(r[at + static_cast<size_t>(k)]);
  return u;
}
inline int WordAt(const std::string& r, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(r[at]) | (static_cast<uint8_t>(r[at + 1]) << 8));
}

// Record 0: chart n at record first[n], taking count[n] records, with its mark.
struct DirectoryEntry {
  int chart, first, count, mark;
};
inline std::string DirectoryBytes(std::initializer_list<DirectoryEntry> entries) {
  std::string r = ZeroRecord();
  for (const DirectoryEntry& e : entries) {
    PutWord(r, FirstRecordOffset + 2 * static_cast<size_t>(e.chart - 1), e.first);
    PutWord(r, RecordCountOffset + 2 * static_cast<size_t>(e.chart - 1), e.count);
    r[ChartMarkOffset + static_cast<size_t>(e.chart - 1)] = static_cast<char>(e.mark);
  }
  return r;
}

// A record of float cells 1.. from the start.
inline std::string CellsBytes(std::initializer_list<float> values) {
  std::string r = ZeroRecord();
  size_t at = 0;
  for (float v : values) PutSingle(r, at, v), at += 4;
  return r;
}

struct CurveSpec {
  std::string name;
  float low = 0, high = 0;
};
// A chart header with both titles, the counts, the scales and names of the curves and the
// letters of the two pages; the rest zero.
inline std::string HeaderBytes(const std::string& title1, const std::string& title2, int points, int curveCount,
                               std::initializer_list<CurveSpec> curves, const std::string& letters1,
                               const std::string& letters2) {
  std::string r = ZeroRecord();
  PutChars(r, Title1Offset, title1, TitleLength);
  PutChars(r, Title2Offset, title2, TitleLength);
  PutWord(r, PointCountOffset, points);
  PutWord(r, CurveCountOffset, curveCount);
  size_t i = 0;
  for (size_t k = 0; k < CurvesPerChart; ++k) PutChars(r, CurveNameOffset + CurveNameLength * k, "", CurveNameLength);
  for (const CurveSpec& c : curves) {
    PutSingle(r, ScaleLowOffset + 4 * i, c.low);
    PutSingle(r, ScaleHighOffset + 4 * i, c.high);
    PutChars(r, CurveNameOffset + CurveNameLength * i, c.name, CurveNameLength);
    ++i;
  }
  PutChars(r, Letters1Offset, letters1, LettersPerPage);
  PutChars(r, Letters2Offset, letters2, LettersPerPage);
  return r;
}

inline std::string RecordOf(const std::string& file, size_t n) {
  if (file.size() < (n + 1) * RecordBytes) return std::string();
  return file.substr(n * RecordBytes, RecordBytes);
}

}  // namespace cv::test

namespace cv::test {

// "" when the byte strings are equal, else where they first differ (records are too long to
// print whole).
inline std::string Diff(const std::string& got, const std::string& want) {
  if (got == want) return "";
  if (got.size() != want.size())
    return "size " + std::to_string(got.size()) + ", expected " + std::to_string(want.size());
  size_t k = 0;
  while (got[k] == want[k]) ++k;
  return "byte " + std::to_string(k) + " (record " + std::to_string(k / RecordBytes) + ", offset " +
         std::to_string(k % RecordBytes) + "): " + std::to_string(static_cast<uint8_t>(got[k])) + ", expected " +
         std::to_string(static_cast<uint8_t>(want[k]));
}

}  // namespace cv::test
