// Field access to the record kinds of curve data files, and whole-record transfers.
#include <bit>
#include <cstring>

#include "curvedata/record.h"
#include "curvedata/record_io.h"
#include "platform/system/run_error.h"
#include "platform/values/numbers.h"

namespace cv {
namespace {

// Ends the program through RunError and does not return, so EntryAt can go on to its arithmetic
// knowing the index is good. Entry 21 of a 20-chart array reads as "firstRecord entry 21 outside
// 1..20".
[[noreturn]] void EntryOutsideRange(int i, int last, const char* field) {
  RunError(RangeCheckError, std::string(field) + " entry " + std::to_string(i) + " outside 1.." + std::to_string(last));
}

// Where entry i (1..last) of an array of `width`-byte fields from `offset` lies; an entry
// outside stops the program with run-time error 201 naming the field.
int EntryAt(int offset, int width, int i, int last, const char* field) {
  // The check comes before the offset is used, so no caller forms an address from a bad index.
  // Zero and negative entries stop here as well.
  if (i < 1 || i > last) EntryOutsideRange(i, last, field);
  // Entries count from 1 and bytes from 0: with width 4, entry 1 lies at offset itself and entry 3
  // at offset + 8.
  return offset + width * (i - 1);
}
// Entry n of a directory array (one per chart), entry i of a header array (one per curve).
int ChartEntryAt(int offset, int width, int n, const char* field) {
  return EntryAt(offset, width, n, ChartsPerFile, field);
}
int CurveEntryAt(int offset, int width, int i, const char* field) {
  return EntryAt(offset, width, i, CurvesPerChart, field);
}

// Copies N raw characters with no length byte or terminator, trailing blanks included. The offset
// is not checked here; callers pass a fixed field offset or one from CurveEntryAt.
template <int N>
FixedText<N> GetText(const CurveRecord& r, int offset) {
  FixedText<N> t;
  std::memcpy(t.chars.data(), r.data() + offset, N);
  return t;
}

// Writes exactly N bytes, so the fields on either side keep their contents.
template <int N>
void PutText(CurveRecord& r, int offset, const FixedText<N>& t) {
  std::memcpy(r.data() + offset, t.chars.data(), N);
}

}  // namespace

// Cells fill the record from byte 0, four bytes each, so cell 3 starts at byte 8.
float RecordCell(const CurveRecord& r, int j) {
  return GetFloat(r.data() + EntryAt(0, 4, j, CellsPerRecord, "record cell"));
}
void SetRecordCell(CurveRecord& r, int j, float v) {
  PutFloat(r.data() + EntryAt(0, 4, j, CellsPerRecord, "record cell"), v);
}
// Puts values[0] into cell 1 and so on. Cells beyond count keep what they held, which matters when
// a buffer is reused.
void SetRecordCells(CurveRecord& r, const float* values, int count) {
  // An empty run has to leave before the range check, which would stop the program on entry 0.
  if (count <= 0) return;
  (void)EntryAt(0, 4, count, CellsPerRecord, "record cell");
  // Checking the last cell covers the whole run, since it starts at cell 1. Where floats in memory
  // already have the record's byte order, one copy gives the same bytes as the loop.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(r.data(), values, 4 * static_cast<size_t>(count));
  } else {
    for (int j = 0; j < count; ++j) PutFloat(r.data() + 4 * j, values[j]);
  }
}

// Only n is checked; the record number comes back as stored. Chart 3's entry lies 4 bytes past
// FirstRecordOffset.
int16_t ChartDirectory::firstRecord(int n) const {
  return GetInt16(record.data() + ChartEntryAt(FirstRecordOffset, 2, n, "firstRecord"));
}
void ChartDirectory::setFirstRecord(int n, int16_t v) {
  PutInt16(record.data() + ChartEntryAt(FirstRecordOffset, 2, n, "firstRecord"), v);
}
int16_t ChartDirectory::recordCount(int n) const {
  return GetInt16(record.data() + ChartEntryAt(RecordCountOffset, 2, n, "recordCount"));
}
void ChartDirectory::setRecordCount(int n, int16_t v) {
  PutInt16(record.data() + ChartEntryAt(RecordCountOffset, 2, n, "recordCount"), v);
}
// A mark is a single byte, so it is indexed directly and needs no byte-order conversion.
uint8_t ChartDirectory::chartMark(int n) const {
  return record.bytes[static_cast<size_t>(ChartEntryAt(ChartMarkOffset, 1, n, "chartMark"))];
}
void ChartDirectory::setChartMark(int n, uint8_t v) {
  record.bytes[static_cast<size_t>(ChartEntryAt(ChartMarkOffset, 1, n, "chartMark"))] = v;
}

// Abscissa and ordinate records share one cell layout, and a bad j is reported as "record cell"
// for both.
float AbscissaRecord::x(int j) const { return RecordCell(record, j); }
void AbscissaRecord::setX(int j, float v) { SetRecordCell(record, j, v); }
float OrdinateRecord::y(int j) const { return RecordCell(record, j); }
void OrdinateRecord::setY(int j, float v) { SetRecordCell(record, j, v); }

// The setters change only the record in memory; the file changes when that record is written.
FixedText<TitleLength> ChartHeader::title1() const { return GetText<TitleLength>(record, Title1Offset); }
void ChartHeader::setTitle1(const FixedText<TitleLength>& t) { PutText(record, Title1Offset, t); }
FixedText<TitleLength> ChartHeader::title2() const { return GetText<TitleLength>(record, Title2Offset); }
void ChartHeader::setTitle2(const FixedText<TitleLength>& t) { PutText(record, Title2Offset, t); }
// A count has one fixed place and is handed over unchecked, so a loop running up to it depends on
// the entry checks of the other accessors.
int16_t ChartHeader::pointCount() const { return GetInt16(record.data() + PointCountOffset); }
void ChartHeader::setPointCount(int16_t v) { PutInt16(record.data() + PointCountOffset, v); }
int16_t ChartHeader::curveCount() const { return GetInt16(record.data() + CurveCountOffset); }
void ChartHeader::setCurveCount(int16_t v) { PutInt16(record.data() + CurveCountOffset, v); }

float ChartHeader::scaleLow(int i) const {
  return GetFloat(record.data() + CurveEntryAt(ScaleLowOffset, 4, i, "scaleLow"));
}
void ChartHeader::setScaleLow(int i, float v) {
  PutFloat(record.data() + CurveEntryAt(ScaleLowOffset, 4, i, "scaleLow"), v);
}
float ChartHeader::scaleHigh(int i) const {
  return GetFloat(record.data() + CurveEntryAt(ScaleHighOffset, 4, i, "scaleHigh"));
}
void ChartHeader::setScaleHigh(int i, float v) {
  PutFloat(record.data() + CurveEntryAt(ScaleHighOffset, 4, i, "scaleHigh"), v);
}
// Names lie end to end, so the name length is also the step from one curve to the next.
FixedText<CurveNameLength> ChartHeader::curveName(int i) const {
  return GetText<CurveNameLength>(record, CurveEntryAt(CurveNameOffset, CurveNameLength, i, "curveName"));
}
void ChartHeader::setCurveName(int i, const FixedText<CurveNameLength>& t) {
  PutText(record, CurveEntryAt(CurveNameOffset, CurveNameLength, i, "curveName"), t);
}
FixedText<LettersPerPage> ChartHeader::curveLetters1() const { return GetText<LettersPerPage>(record, Letters1Offset); }
void ChartHeader::setCurveLetters1(const FixedText<LettersPerPage>& t) { PutText(record, Letters1Offset, t); }
FixedText<LettersPerPage> ChartHeader::curveLetters2() const { return GetText<LettersPerPage>(record, Letters2Offset); }
void ChartHeader::setCurveLetters2(const FixedText<LettersPerPage>& t) { PutText(record, Letters2Offset, t); }

// ---- Transfers ----------------------------------------------------------------------------------

bool ReadCurveRecord(RecordFile& file, long n, CurveRecord& buffer) {
  file.Seek(n);
  return file.Read(buffer.data());
}

// For records that must exist: the false that ReadCurveRecord returns past the end becomes a
// run-time error, with `what` telling the user which record was wanted.
void ReadRequiredRecord(RecordFile& file, long n, CurveRecord& buffer, const std::string& what) {
  if (!ReadCurveRecord(file, n, buffer))
    RunError(DiskReadError,
             file.name() + ": " + what + ": record " + std::to_string(n) + " lies past the end of the file");
}

// The whole record goes out, including bytes left from an earlier use of the buffer.
void WriteCurveRecord(RecordFile& file, long n, const CurveRecord& buffer) {
  file.Seek(n);
  file.Write(buffer.data());
}

// One seek serves the whole run: n = 5 and count = 3 fill records 5, 6 and 7.
void WriteCurveRecords(RecordFile& file, long n, const CurveRecord* records, int count) {
  // WriteBlock gets just a start address and a count, so padding between array elements would
  // shift every record after the first.
  static_assert(sizeof(CurveRecord) == CurveRecordSize, "records lie side by side");
  file.Seek(n);
  file.WriteBlock(records, count);
}

// Reports bad contents of a chart under the same error number as a bad index, but names the file
// and chart so the user can find the data.
void CurveFileFault(const RecordFile& file, int chart, const std::string& field) {
  RunError(RangeCheckError, file.name() + ": chart " + std::to_string(chart) + ": " + field);
}

}  // namespace cv
