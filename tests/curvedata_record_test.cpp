// The record kinds of curve data files and the transfers of whole records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "curvedata/record.h"
#include "curvedata/record_io.h"
#include "support/curvedata_bytes.h"
#include "support/expect_error.h"
#include "support/harness.h"

namespace cv::test {
namespace {

// Copies the record's whole storage into a string, so setter calls made later do not change an
// image already taken and Diff can compare it with an expected one.
std::string Bytes(const CurveRecord& r) { return std::string(reinterpret_cast<const char*>(r.data()), RecordBytes); }

TEST(CurveDataRecord, DirectoryEntriesLieAtTheirOffsets) {
  CurveRecord r;
  ChartDirectory d{r};
  d.setFirstRecord(1, 2);
  d.setRecordCount(1, 11);
  d.setFirstRecord(20, 0x0102);
  d.setRecordCount(20, -1);
  d.setChartMark(20, 1);
  // Starting from zeros also checks that nothing outside the listed offsets was written. First
  // records start at byte 0 and counts at 40, two bytes per chart, so chart 20 lands at 38 and 78.
  // Marks take one byte each from 80, so chart 20's is at 99.
  std::string expected = ZeroRecord();
  expected[0] = 2;
  expected[40] = 11;
  // Words are stored low byte first: 0x0102 becomes 02 01.
  expected[38] = 0x02, expected[39] = 0x01;
  expected[78] = '\xFF', expected[79] = '\xFF';
  expected[99] = 1;
  EXPECT_EQ(Diff(Bytes(r), expected), "");
  EXPECT_EQ(d.firstRecord(20), 0x0102);
  EXPECT_EQ(d.recordCount(20), -1);
  EXPECT_EQ(d.chartMark(20), 1);
  // The neighbour of the mark just set must still read 0, which shows that a mark is one byte
  // wide.
  EXPECT_EQ(d.chartMark(19), 0);
}

TEST(CurveDataRecord, HeaderFieldsLieAtTheirOffsets) {
  CurveRecord r;
  ChartHeader h{r};
  h.setTitle1(FixedText<55>("TITULO UM"));
  h.setTitle2(FixedText<55>("TITULO DOIS"));
  h.setPointCount(1536);
  h.setCurveCount(10);
  h.setScaleLow(1, 1.5f);
  h.setScaleLow(10, -2.0f);
  h.setScaleHigh(1, 20.0f);
  h.setScaleHigh(10, 0.25f);
  h.setCurveName(1, FixedText<55>("PRESSURE 1"));
  h.setCurveName(10, FixedText<55>("LAST"));
  h.setCurveLetters1(FixedText<5>("AB"));
  h.setCurveLetters2(FixedText<5>("FGHIJ"));
  // The checks take the first and last entry of each array, which fixes its stride as well as its
  // start: low scales run from 114 to 150 in steps of 4, high scales from 154 to 190. Ten names of
  // 55 bytes from 194 end exactly at 744, where the letters begin.
  std::string e = ZeroRecord();
  PutChars(e, 0, "TITULO UM", 55);
  PutChars(e, 55, "TITULO DOIS", 55);
  e[110] = 0x00, e[111] = 0x06;  // 1536
  e[112] = 10;
  PutBits(e, 114, 0x3FC00000);  // 1.5
  PutBits(e, 150, 0xC0000000);  // -2
  PutBits(e, 154, 0x41A00000);  // 20
  PutBits(e, 190, 0x3E800000);  // 0.25
  PutChars(e, 194, "PRESSURE 1", 55);
  PutChars(e, 194 + 9 * 55, "LAST", 55);
  PutChars(e, 744, "AB", 5);
  PutChars(e, 749, "FGHIJ", 5);
  EXPECT_EQ(Diff(Bytes(r), e), "");
  EXPECT_EQ(h.title2(), FixedText<55>("TITULO DOIS"));
  EXPECT_EQ(h.curveName(10), FixedText<55>("LAST"));
  EXPECT_EQ(h.scaleHigh(10), 0.25f);
  EXPECT_EQ(h.curveLetters2(), FixedText<5>("FGHIJ"));
}

TEST(CurveDataRecord, CellsCoverTheWholeRecord) {
  CurveRecord r;
  OrdinateRecord y{r};
  y.setY(1, 1.0f);
  y.setY(1536, -1.0f);
  EXPECT_EQ(BitsAt(Bytes(r), 0), 0x3F800000u);
  // Cells are 4-byte singles counted from 1, so cell 1536 starts at 1535 * 4 = 6140 and fills the
  // last bytes of the 6144-byte record.
  EXPECT_EQ(BitsAt(Bytes(r), 6140), 0xBF800000u);
  // A second view on the same record reads what the first one wrote, so the views share the bytes
  // and differ only in the meaning they give them.
  AbscissaRecord x{r};
  EXPECT_EQ(x.x(1536), -1.0f);
}

TEST(CurveDataRecord, EntriesOutsideTheirRangesStopWithError201) {
  CurveRecord r;
  ChartDirectory d{r};
  ChartHeader h{r};
  OrdinateRecord y{r};
  // Each call uses an index just outside its range, 0 or one past the last, through getters and
  // setters alike.
  for (auto f : std::initializer_list<std::function<void()>>{
           [&] { d.firstRecord(0); }, [&] { d.setRecordCount(21, 1); }, [&] { d.chartMark(21); },
           [&] { h.scaleLow(11); }, [&] { h.setScaleHigh(0, 1); }, [&] { h.curveName(11); }, [&] { y.y(1537); },
           [&] { y.setY(0, 1); }}) {
    auto stop = RunErrorOf(f);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->code, 201);
  }
}

TEST(CurveDataRecord, ReadingPastTheEndKeepsTheBuffer) {
  Harness h;
  RecordFile f;
  h.WriteFile("A.CVD", CellsBytes({7.0f}));
  f.Open("A.CVD", CurveRecordSize);
  CurveRecord buffer;
  // A non-zero pattern tells an untouched buffer from one that was cleared or partly filled by the
  // failed read.
  buffer.bytes.fill(0x55);
  // Records are numbered from 0 here and the file holds only record 0. An optional read past the
  // end returns false, while ReadRequiredRecord below stops with error 100.
  EXPECT_FALSE(ReadCurveRecord(f, 3, buffer));
  EXPECT_EQ(buffer.bytes[0], 0x55);
  EXPECT_TRUE(ReadCurveRecord(f, 0, buffer));
  EXPECT_EQ(RecordCell(buffer, 1), 7.0f);
  auto stop = RunErrorOf([&] { ReadRequiredRecord(f, 1, buffer, "chart 2 firstRecord"); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 100);
  EXPECT_NE(stop->detail.find("A.CVD"), std::string::npos);
  EXPECT_NE(stop->detail.find("chart 2 firstRecord"), std::string::npos);
}

}  // namespace
}  // namespace cv::test
