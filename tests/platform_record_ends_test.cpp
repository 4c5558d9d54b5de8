// Where a record file ends for its reads: a plain file where the read finds nothing, also when
// another file variable has grown it since it was opened; a device at its size, which is 0. And
// erasing a closed file without stopping when it cannot be erased.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/files/files.h"
#include "support/expect_error.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::WriteBytes;

class PlatformRecordEnds : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

TEST_F(PlatformRecordEnds, RecordsWrittenThroughAnotherVariableAreRead) {
  WriteBytes("GROW.BIN", "AAAA");
  RecordFile reader, writer;
  reader.Open("GROW.BIN", 4, RecordFile::Mode::ReadOnly);
  writer.Open("GROW.BIN", 4);
  std::array<char, 4> buffer;
  reader.Seek(1);
  EXPECT_FALSE(reader.Read(buffer.data()));
  writer.Seek(1);
  writer.Write("BBBB");
  ASSERT_TRUE(reader.Read(buffer.data()));
  EXPECT_EQ(std::string(buffer.data(), 4), "BBBB");
  EXPECT_FALSE(reader.Read(buffer.data()));
}

TEST_F(PlatformRecordEnds, ARecordFileOnADeviceEndsAtItsSize) {
  // /dev/zero could be read for ever, but its size is 0: it holds no record.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    RecordFile f;
    f.Open(device, 4, RecordFile::Mode::ReadOnly);
    std::array<char, 4> buffer;
    buffer.fill('x');
    EXPECT_FALSE(f.Read(buffer.data())) << device;
    EXPECT_EQ(std::string(buffer.data(), 4), "xxxx") << device;
    EXPECT_EQ(f.Position(), 0) << device;
  }
}

TEST_F(PlatformRecordEnds, TryEraseErasesAClosedFileAndReportsWhatItCannot) {
  RecordFile f;
  EXPECT_FALSE(f.TryErase()) << "no file named yet";
  f.Create("WORK.BIN", 4);
  f.Write("AAAA");
  EXPECT_FALSE(f.TryErase()) << "still open";
  EXPECT_TRUE(std::filesystem::exists("WORK.BIN"));
  f.Close();
  EXPECT_TRUE(f.TryErase());
  EXPECT_FALSE(std::filesystem::exists("WORK.BIN"));
  EXPECT_FALSE(f.TryErase()) << "already gone";
  f.Create("WORK.BIN", 4);
  f.Close();
  EXPECT_EQ(std::filesystem::file_size("WORK.BIN"), 0u);
}

}  // namespace
}  // namespace cv
