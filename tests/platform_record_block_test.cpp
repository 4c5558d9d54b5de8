// Records written many at a time: in one piece at their place, and a write that runs out of room
// names the first record it could not write whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "support/expect_error.h"
#include "support/small_fs.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::ReadBytes;
using test::RunErrorOf;
using test::WriteBytes;

TEST(PlatformRecordBlock, RecordsGoToTheirPlacesInOnePiece) {
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
  RecordFile f;
  f.Create("DATA.BIN", 4);
  f.Seek(1);
  f.WriteBlock("BBBBCCCCDDDD", 3);
  EXPECT_EQ(f.Position(), 4);
  f.Seek(0);
  f.WriteBlock("AAAA", 1);
  f.Seek(3);
  f.WriteBlock("dddd", 1);
  f.WriteBlock("", 0);
  EXPECT_EQ(f.Position(), 4);
  f.Close();
  EXPECT_EQ(ReadBytes("DATA.BIN"), "AAAABBBBCCCCdddd");
}

TEST(PlatformRecordBlock, AFullFileSystemStopsAtTheFirstRecordNotWritten) {
  test::TempDir dir;
  test::SmallFilesystem small(dir.path(), 256 * 1024);
  if (!small.mounted()) GTEST_SKIP() << "no small file system for the test: " << small.why();
  test::ScopedChdir here{dir.path()};
  // Room for three pages of 4096 bytes, two records of 6144 bytes, is left.
  WriteBytes("ROOM.BIN", std::string(3 * 4096, 'r'));
  small.Fill();
  std::filesystem::remove("ROOM.BIN");
  RecordFile f;
  f.Create("DATA.BIN", 6144);
  // Records 2 and 3 fill the three pages from byte 12288 on; record 4 finds no room.
  f.Seek(2);
  const std::string records(4 * 6144, 'x');
  auto stop = RunErrorOf([&] { f.WriteBlock(records.data(), 4); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->code, 101);
  EXPECT_EQ(stop->detail, "write of record 4 of DATA.BIN: No space left on device");
}

}  // namespace
}  // namespace cv
