// Field access to the record kinds of curve data files, and whole-record transfers.
#include <cstring>

#include "curvedata/record.h"
#include "curvedata/record_io.h"
#include "platform/numbers.h"
#include "platform/run_error.h"

namespace cv {
namespace {

void CheckEntry(int i, int last, const char* field) {
  if (i < 1 || i > last)
    RunError(RangeCheckError, std::string(field) + " entry " + std::to_string(i) + " outside 1.." +
                                  std::to_string(last));
}

template <int N>
FixedText<N> GetText(const CurveRecord& r, int offset) {
  FixedText<N> t;
  std::memcpy(t.chars.data(), r.data() + offset, N);
  return t;
}

template <int N>
void PutText(CurveRecord& r, int offset, const FixedText<N>& t) {
  std::memcpy(r.data() + offset, t.chars.data(), N);
}

}  // namespace

float RecordCell(const CurveRecord& r, int j) {
  CheckEntry(j, CellsPerRecord, "record cell");
  return GetFloat(r.data() + 4 * (j - 1));
}

void SetRecordCell(CurveRecord& r, int j, float v) {
  CheckEntry(j, CellsPerRecord, "record cell");
  PutFloat(r.data() + 4 * (j - 1), v);
}

int16_t ChartDirectory::firstRecord(int n) const {
  CheckEntry(n, ChartsPerFile, "firstRecord");
  return GetInt16(record.data() + FirstRecordOffset + 2 * (n - 1));
}
void ChartDirectory::setFirstRecord(int n, int16_t v) {
  CheckEntry(n, ChartsPerFile, "firstRecord");
  PutInt16(record.data() + FirstRecordOffset + 2 * (n - 1), v);
}
int16_t ChartDirectory::recordCount(int n) const {
  CheckEntry(n, ChartsPerFile, "recordCount");
  return GetInt16(record.data() + RecordCountOffset + 2 * (n - 1));
}
void ChartDirectory::setRecordCount(int n, int16_t v) {
  CheckEntry(n, ChartsPerFile, "recordCount");
  PutInt16(record.data() + RecordCountOffset + 2 * (n - 1), v);
}
uint8_t ChartDirectory::chartMark(int n) const {
  CheckEntry(n, ChartsPerFile, "chartMark");
  return record.bytes[static_cast<size_t>(ChartMarkOffset + n - 1)];
}
void ChartDirectory::setChartMark(int n, uint8_t v) {
  CheckEntry(n, ChartsPerFile, "chartMark");
  record.bytes[static_cast<size_t>(ChartMarkOffset + n - 1)] = v;
}

float AbscissaRecord::x(int j) const { return RecordCell(record, j); }
void AbscissaRecord::setX(int j, float v) { SetRecordCell(record, j, v); }
float OrdinateRecord::y(int j) const { return RecordCell(record, j); }
void OrdinateRecord::setY(int j, float v) { SetRecordCell(record, j, v); }

FixedText<TitleLength> ChartHeader::title1() const { return GetText<TitleLength>(record, Title1Offset); }
void ChartHeader::setTitle1(const FixedText<TitleLength>& t) { PutText(record, Title1Offset, t); }
FixedText<TitleLength> ChartHeader::title2() const { return GetText<TitleLength>(record, Title2Offset); }
void ChartHeader::setTitle2(const FixedText<TitleLength>& t) { PutText(record, Title2Offset, t); }
int16_t ChartHeader::pointCount() const { return GetInt16(record.data() + PointCountOffset); }
void ChartHeader::setPointCount(int16_t v) { PutInt16(record.data() + PointCountOffset, v); }
int16_t ChartHeader::curveCount() const { return GetInt16(record.data() + CurveCountOffset); }
void ChartHeader::setCurveCount(int16_t v) { PutInt16(record.data() + CurveCountOffset, v); }

float ChartHeader::scaleLow(int i) const {
  CheckEntry(i, CurvesPerChart, "scaleLow");
  return GetFloat(record.data() + ScaleLowOffset + 4 * (i - 1));
}
void ChartHeader::setScaleLow(int i, float v) {
  CheckEntry(i, CurvesPerChart, "scaleLow");
  PutFloat(record.data() + ScaleLowOffset + 4 * (i - 1), v);
}
float ChartHeader::scaleHigh(int i) const {
  CheckEntry(i, CurvesPerChart, "scaleHigh");
  return GetFloat(record.data() + ScaleHighOffset + 4 * (i - 1));
}
void ChartHeader::setScaleHigh(int i, float v) {
  CheckEntry(i, CurvesPerChart, "scaleHigh");
  PutFloat(record.data() + ScaleHighOffset + 4 * (i - 1), v);
}
FixedText<CurveNameLength> ChartHeader::curveName(int i) const {
  CheckEntry(i, CurvesPerChart, "curveName");
  return GetText<CurveNameLength>(record, CurveNameOffset + CurveNameLength * (i - 1));
}
void ChartHeader::setCurveName(int i, const FixedText<CurveNameLength>& t) {
  CheckEntry(i, CurvesPerChart, "curveName");
  PutText(record, CurveNameOffset + CurveNameLength * (i - 1), t);
}
FixedText<LettersPerPage> ChartHeader::curveLetters1() const {
  return GetText<LettersPerPage>(record, Letters1Offset);
}
void ChartHeader::setCurveLetters1(const FixedText<LettersPerPage>& t) { PutText(record, Letters1Offset, t); }
FixedText<LettersPerPage> ChartHeader::curveLetters2() const {
  return GetText<LettersPerPage>(record, Letters2Offset);
}
void ChartHeader::setCurveLetters2(const FixedText<LettersPerPage>& t) { PutText(record, Letters2Offset, t); }

// ---- Transfers ----------------------------------------------------------------------------------

bool ReadCurveRecord(RecordFile& file, long n, CurveRecord& buffer) {
  file.Seek(n);
  return file.Read(buffer.data());
}

void ReadRequiredRecord(RecordFile& file, long n, CurveRecord& buffer, const std::string& what) {
  if (!ReadCurveRecord(file, n, buffer))
    RunError(DiskReadError, file.name() + ": " + what + ": record " + std::to_string(n) +
                                " lies past the end of the file");
}

void WriteCurveRecord(RecordFile& file, long n, const CurveRecord& buffer) {
  file.Seek(n);
  file.Write(buffer.data());
}

void CurveFileFault(const RecordFile& file, int chart, const std::string& field) {
  RunError(RangeCheckError, file.name() + ": chart " + std::to_string(chart) + ": " + field);
}

}  // namespace cv
