#pragma once
// The record kinds of curve data files: views over a CurveRecord with the fields of each kind.
// Entries are numbered from 1 as in the file's description; an entry outside its range stops the
// program with run-time error 201.

#include <cstdint>
#include <string>
#include <string_view>

#include "layout/records.h"
#include "platform/values/types.h"

namespace cv {

// Record 0 of a curve data file: where each chart lies.
struct ChartDirectory {
  CurveRecord& record;
  int16_t firstRecord(int n) const;
  void setFirstRecord(int n, int16_t v);
  int16_t recordCount(int n) const;
  void setRecordCount(int n, int16_t v);
  uint8_t chartMark(int n) const;
  void setChartMark(int n, uint8_t v);
};

// A record of float cells 1..1536: the x values (record 1) or one curve's y values.
struct AbscissaRecord {
  CurveRecord& record;
  float x(int j) const;
  void setX(int j, float v);
};
struct OrdinateRecord {
  CurveRecord& record;
  float y(int j) const;
  void setY(int j, float v);
};

// The first record of a chart: titles, counts, scales, curve names and page letters.
struct ChartHeader {
  CurveRecord& record;
  FixedText<TitleLength> title1() const;
  void setTitle1(const FixedText<TitleLength>& t);
  FixedText<TitleLength> title2() const;
  void setTitle2(const FixedText<TitleLength>& t);
  int16_t pointCount() const;
  void setPointCount(int16_t v);
  int16_t curveCount() const;
  void setCurveCount(int16_t v);
  float scaleLow(int i) const;
  void setScaleLow(int i, float v);
  float scaleHigh(int i) const;
  void setScaleHigh(int i, float v);
  FixedText<CurveNameLength> curveName(int i) const;
  void setCurveName(int i, const FixedText<CurveNameLength>& t);
  FixedText<LettersPerPage> curveLetters1() const;
  void setCurveLetters1(const FixedText<LettersPerPage>& t);
  FixedText<LettersPerPage> curveLetters2() const;
  void setCurveLetters2(const FixedText<LettersPerPage>& t);
};

// Float cell j (1..1536) of any record.
float RecordCell(const CurveRecord& r, int j);
void SetRecordCell(CurveRecord& r, int j, float v);
// Cells 1..count from values[0..count).
void SetRecordCells(CurveRecord& r, const float* values, int count);

}  // namespace cv
