// Reading inputs that may be plain files, devices or named pipes: the bound on what is held is
// exact (an input of the limit's size is taken whole, one byte more is refused), a pipe whose
// writer has not come yet is waited for (not read as an empty file), one whose writer came and
// went is at its end, and the wait ends at the time-out or when the stop descriptor is readable.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/system/input_files.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testfiles::PrintTo;

constexpr size_t Limit = 100'000;  // more than a pipe holds, so that the writer has to wait

struct SizeCase {
  const char* name;
  bool pipe;
  size_t size;
  int err;
};

class PlatformInputFilesLimit : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlatformInputFilesLimit, HoldsUpToTheLimitExactly) {
  const SizeCase& c = GetParam();
  test::TempDir dir;
  const fs::path path = dir.path() / "IN";
  std::string bytes;
  for (size_t i = 0; i < c.size; ++i) bytes += static_cast<char>('a' + i % 26);
  std::thread writer;
  if (c.pipe) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer = std::thread([&] {
      const int fd = open(path.c_str(), O_WRONLY);
      if (fd < 0) return;
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // the reader stopped at the limit
        done += static_cast<size_t>(n);
      }
      close(fd);
    });
  } else {
    test::WriteBytes(path, bytes);
  }
  const int fd = OpenInput(path.string());
  ASSERT_GE(fd, 0);
  std::string read;
  const int err = ReadWholeInput(fd, read, Limit, {5s, -1});
  close(fd);
  if (writer.joinable()) writer.join();
  EXPECT_EQ(err, c.err) << InputErrorText(err, Limit, 5s);
  if (c.err == 0) {
    EXPECT_TRUE(read == bytes);
  }
  EXPECT_LE(read.size(), Limit + 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlatformInputFilesLimit,
                         ::testing::Values(SizeCase{"EmptyFile", false, 0, 0},
                                           SizeCase{"FileOfTheLimit", false, Limit, 0},
                                           SizeCase{"FileOneByteLonger", false, Limit + 1, InputTooLong},
                                           SizeCase{"EmptyPipe", true, 0, 0},
                                           SizeCase{"PipeOfTheLimit", true, Limit, 0},
                                           SizeCase{"PipeOneByteLonger", true, Limit + 1, InputTooLong}),
                         testfiles::CaseName<SizeCase>);

TEST(PlatformInputFiles, APipeWithoutWriterIsWaitedForUntilTheTimeOut) {
  test::TempDir dir;
  const fs::path path = dir.path() / "IN";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int fd = OpenInput(path.string());  // no writer: the open does not wait
  ASSERT_GE(fd, 0);
  char byte;
  errno = 0;
  EXPECT_EQ(ReadInputBytes(fd, &byte, 1, {100ms, -1}), -1);
  EXPECT_EQ(errno, InputTimedOut);
  close(fd);
  EXPECT_EQ(InputErrorText(InputTimedOut, 0, 1s), "no byte came for 1 s");
}

TEST(PlatformInputFiles, AStopDescriptorEndsTheWait) {
  test::TempDir dir;
  const fs::path path = dir.path() / "IN";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int fd = OpenInput(path.string());
  ASSERT_GE(fd, 0);
  int stop[2];
  ASSERT_EQ(pipe(stop), 0);
  ASSERT_EQ(write(stop[1], "s", 1), 1);
  std::string read;
  EXPECT_EQ(ReadWholeInput(fd, read, Limit, {0ms, stop[0]}), InputStopped);  // no time-out: only the stop ends it
  close(fd);
  close(stop[0]);
  close(stop[1]);
}

TEST(PlatformInputFiles, APipeWhoseWriterLeftIsAtItsEnd) {
  test::TempDir dir;
  const fs::path path = dir.path() / "IN";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int fd = OpenInput(path.string());
  ASSERT_GE(fd, 0);
  const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(write(writer, "2 0\n", 4), 4);
  close(writer);
  std::string read;
  EXPECT_EQ(ReadWholeInput(fd, read, Limit, {5s, -1}), 0);
  EXPECT_EQ(read, "2 0\n");
  close(fd);
}

TEST(PlatformInputFiles, DeviceTimeOutsAreWholeSecondsUpToADay) {
  std::chrono::milliseconds t{};
  EXPECT_TRUE(ParseDeviceTimeout("0", t));
  EXPECT_EQ(t, 0s);
  EXPECT_TRUE(ParseDeviceTimeout("86400", t));
  EXPECT_EQ(t, 86400s);
  for (const char* bad : {"", "-1", "86401", "1.5", "1s", " 1"}) EXPECT_FALSE(ParseDeviceTimeout(bad, t)) << bad;
  EXPECT_EQ(InputErrorText(InputTooLong, 8 << 20, 1s), "more than 8 MiB (8388608 bytes)");
}

}  // namespace
}  // namespace cv
