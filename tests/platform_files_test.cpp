// Files of fixed-size records: positioning, reads at and past the end, short records, names.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>

#include "platform/files/files.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::RunErrorOf;
using test::WriteBytes;

// Drives RecordFile through small files in a fresh folder for each test and checks the bytes on
// disk, the record position and the error numbers. Positions and counts are in records; the size
// given to Create or Open turns them into bytes. Failures show in two ways: the Try calls return a
// number, while the others stop with a run error that RunErrorOf hands back for its code and
// detail to be compared.
class PlatformRecordFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Declared after dir, so the folder exists before it becomes the working directory, and this
  // member is destroyed while the folder is still there. Swapping the two would use dir before it
  // is built.
  test::ScopedChdir here{dir.path()};
};

TEST_F(PlatformRecordFile, WritesAtRecordNumbersAndGrowsTheFile) {
  RecordFile f;
  f.Create("DATA.BIN", 4);
  // Seeking past the end of the empty file is allowed and does not grow it. The write does: record
  // 2 starts at byte 8, so the file becomes 12 bytes long, which is 3 records.
  f.Seek(2);
  f.Write("CCCC");
  f.Seek(0);
  f.Write("AAAA");
  EXPECT_EQ(f.Position(), 1);
  EXPECT_EQ(f.RecordCount(), 3);
  f.Close();
  // Record 1 was never written: the file system fills the gap with zeros.
  EXPECT_EQ(ReadBytes("DATA.BIN"), std::string("AAAA\0\0\0\0CCCC", 12));

  // Open keeps the contents, unlike Create, and without a mode it allows both reading and writing.
  f.Open("DATA.BIN", 4);
  std::array<char, 4> buffer{};
  f.Seek(2);
  ASSERT_TRUE(f.Read(buffer.data()));
  EXPECT_EQ(std::string(buffer.data(), 4), "CCCC");
  EXPECT_EQ(f.Position(), 3);
  // The read left the position at 3, so without this seek the write would append a fourth record.
  f.Seek(1);
  f.Write("BBBB");
  f.Close();
  EXPECT_EQ(ReadBytes("DATA.BIN"), "AAAABBBBCCCC");
}

TEST_F(PlatformRecordFile, ReadAtOrPastTheEndTransfersNothing) {
  WriteBytes("DATA.BIN", "12345678");
  RecordFile f;
  f.Open("DATA.BIN", 4, RecordFile::Mode::ReadOnly);
  // The 8 bytes hold records 0 and 1. Record 2 is exactly the end, record 3 lies one past it and
  // the last is far beyond.
  for (long record : {2L, 3L, 1000000L}) {
    std::array<char, 4> buffer;
    // A known filler shows whether a failed read touched the buffer.
    buffer.fill('x');
    f.Seek(record);
    EXPECT_FALSE(f.Read(buffer.data())) << record;
    EXPECT_EQ(std::string(buffer.data(), 4), "xxxx") << record;
    EXPECT_EQ(f.Position(), record) << "a failed read does not advance";
  }
}

TEST_F(PlatformRecordFile, PartialLastRecordIsReadError) {
  WriteBytes("SHORT.BIN", "123456");
  RecordFile f;
  f.Open("SHORT.BIN", 4);
  std::array<char, 4> buffer{};
  ASSERT_TRUE(f.Read(buffer.data()));
  // Record 0 took 4 of the 6 bytes. The 2 left are too few for a record but are not the end
  // either, so the read stops instead of returning false.
  auto stop = RunErrorOf([&] { f.Read(buffer.data()); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 100);
  EXPECT_NE(stop->detail.find("SHORT.BIN"), std::string::npos) << stop->detail;
}

TEST_F(PlatformRecordFile, ReadBlockNeedsEveryRecord) {
  WriteBytes("BLOCK.BIN", std::string(10, 'z'));
  RecordFile f;
  f.Open("BLOCK.BIN", 4);
  std::array<char, 12> buffer{};
  // Three records need 12 bytes and the file has 10. Unlike Read, ReadBlock has no result for a
  // shortage: it stops.
  auto stop = RunErrorOf([&] { f.ReadBlock(buffer.data(), 3); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 100);
  // Seeks back explicitly, so the test does not depend on where the failed block left the
  // position.
  f.Seek(0);
  f.ReadBlock(buffer.data(), 2);
  EXPECT_EQ(std::string(buffer.data(), 8), std::string(8, 'z'));
  EXPECT_EQ(f.Position(), 2);
}

TEST_F(PlatformRecordFile, CreateEmptiesAnExistingFile) {
  WriteBytes("OLD.BIN", std::string(4000, 'q'));
  RecordFile f;
  f.Create("OLD.BIN", 81);
  EXPECT_EQ(f.RecordCount(), 0);
  f.Close();
  EXPECT_EQ(std::filesystem::file_size("OLD.BIN"), 0u);
}

TEST_F(PlatformRecordFile, NamesMatchWithoutRegardToCaseExactFirst) {
  std::filesystem::create_directory("Dados");
  WriteBytes("Dados/Curvas.Cvd", "lower");
  // These two names differ only in case, so the test needs a file system that keeps them apart.
  WriteBytes("exact.bin", "small");
  WriteBytes("EXACT.BIN", "upper");
  RecordFile f;
  std::array<char, 5> buffer{};
  f.Open("DADOS/CURVAS.CVD", 5);
  ASSERT_TRUE(f.Read(buffer.data()));
  EXPECT_EQ(std::string(buffer.data(), 5), "lower");
  f.Open("EXACT.BIN", 5);  // reopening closes the first file
  ASSERT_TRUE(f.Read(buffer.data()));
  EXPECT_EQ(std::string(buffer.data(), 5), "upper");
  // 'E' comes before 'e' in byte order, so EXACT.BIN is chosen over exact.bin.
  f.Open("Exact.Bin", 5);  // no exact match: the first in byte order of those that match
  ASSERT_TRUE(f.Read(buffer.data()));
  EXPECT_EQ(std::string(buffer.data(), 5), "upper");
  EXPECT_EQ(ResolveFileName("dados/curvas.cvd"), "Dados/Curvas.Cvd");
  EXPECT_EQ(ResolveFileName("dados/NEW.CVD"), "Dados/NEW.CVD") << "a new name as given, in the folder that matches";
  EXPECT_EQ(ResolveFileName("NADA/NEW.CVD"), "NADA/NEW.CVD") << "no folder matches: the name as given";
}

TEST_F(PlatformRecordFile, NewFileGoesIntoTheFolderThatMatchesWithoutRegardToCase) {
  std::filesystem::create_directory("demo");
  RecordFile f;
  f.Create("DEMO/NOVO.CVD", 4);
  f.Write("abcd");
  f.Close();
  EXPECT_EQ(ReadBytes("demo/NOVO.CVD"), "abcd");
  EXPECT_EQ(f.TryCreate("NADA/NOVO.CVD", 4), 2) << "a folder that matches nothing";
}

TEST_F(PlatformRecordFile, CreateKeepsTheSpellingOfAnExistingFileAndTakesNewNamesAsGiven) {
  WriteBytes("Work.Wrk", "old");
  RecordFile f;
  f.Create("WORK.WRK", 4);
  f.Write("newr");
  // The variable is still open on the first file; creating another closes it, and its bytes are
  // checked below.
  f.Create("FRESH.BIN", 4);
  f.Close();
  EXPECT_EQ(ReadBytes("Work.Wrk"), "newr");
  // Listing the whole folder proves that no second file spelled WORK.WRK was made beside the old
  // one.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"FRESH.BIN", "Work.Wrk"}));
}

TEST_F(PlatformRecordFile, TrailingBlanksOfANameAreIgnored) {
  WriteBytes("A.CVD", "abcd");
  RecordFile f;
  EXPECT_EQ(f.TryOpen("A.CVD" + std::string(27, ' '), 4), 0);
  EXPECT_EQ(f.name(), "A.CVD");
}

TEST_F(PlatformRecordFile, OpenFailuresGiveTheErrorNumbers) {
  WriteBytes("plain", "x");
  std::filesystem::create_directory("folder");
  struct Case {
    std::string name;
    int code;
  };
  // A missing file gives 2, a plain file used as a folder 3, and a folder opened as a file 5. A
  // name of blanks alone has nothing left after trimming and counts as not found.
  for (const Case& c : {Case{"MISSING.CVD", 2}, Case{"plain/X.CVD", 3}, Case{"folder", 5}, Case{"   ", 2}}) {
    RecordFile f;
    EXPECT_EQ(f.TryOpen(c.name, 4), c.code) << c.name;
    EXPECT_FALSE(f.IsOpen());
    auto stop = RunErrorOf([&] { f.Open(c.name, 4); });
    ASSERT_TRUE(stop) << c.name;
    EXPECT_EQ(stop->code, c.code) << c.name;
  }
  RecordFile f;
  auto stop = RunErrorOf([&] { f.Open("MISSING.CVD", 4); });
  ASSERT_TRUE(stop);
  EXPECT_NE(stop->detail.find("MISSING.CVD"), std::string::npos) << stop->detail;
}

TEST_F(PlatformRecordFile, WriteToAReadOnlyFileIsAccessDenied) {
  WriteBytes("RO.BIN", "abcd");
  RecordFile f;
  f.Open("RO.BIN", 4, RecordFile::Mode::ReadOnly);
  // The open itself succeeds; the refusal comes only at the write.
  auto stop = RunErrorOf([&] { f.Write("zzzz"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 5);
  EXPECT_EQ(ReadBytes("RO.BIN"), "abcd");
}

TEST_F(PlatformRecordFile, OperationsOnAClosedFileAreFileNotOpen) {
  RecordFile f;
  std::array<char, 4> buffer{};
  // value() throws when no run error came, so an operation that wrongly succeeds also fails the
  // test.
  EXPECT_EQ(RunErrorOf([&] { f.Read(buffer.data()); }).value().code, 103);
  EXPECT_EQ(RunErrorOf([&] { f.Write(buffer.data()); }).value().code, 103);
  EXPECT_EQ(RunErrorOf([&] { f.Seek(0); }).value().code, 103);
  EXPECT_EQ(RunErrorOf([&] { f.Close(); }).value().code, 103);
}

TEST_F(PlatformRecordFile, EraseRemovesTheNamedFile) {
  RecordFile f;
  f.Create("CURVADOR.WRK", 4);
  f.Write("abcd");
  f.Close();
  // Erase takes no name: the variable remembers its file after Close.
  f.Erase();
  EXPECT_FALSE(std::filesystem::exists("CURVADOR.WRK"));
  EXPECT_EQ(RunErrorOf([&] { f.Erase(); }).value().code, 2) << "erasing what is gone";
}

TEST_F(PlatformRecordFile, NegativeRecordNumberIsRangeError) {
  RecordFile f;
  f.Create("N.BIN", 4);
  // The seek itself refuses the number, before any read or write.
  EXPECT_EQ(RunErrorOf([&] { f.Seek(-1); }).value().code, 201);
}

}  // namespace
}  // namespace cv
