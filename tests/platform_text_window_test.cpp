// Text files larger than the part that is read at once: lines of any length and line ends that
// fall where one part ends, back to the start after the end was read, code 26 far into the
// file; and a pipe, which is read whole when it is opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "support/temp_dir.h"

namespace cv {
namespace {

using test::WriteBytes;

// The lines of a text as the reading rules split them, at CR LF, LF or a CR alone, up to code
// 26; and the number of the line where the text ends.
struct Lines {
  std::vector<std::string> lines;
  int lastLine = 1;
};
Lines ReferenceLines(const std::string& data) {
  const size_t end = std::min(data.find('\x1A'), data.size());
  Lines r;
  size_t pos = 0;
  while (pos < end) {
    const size_t stop = std::min(data.find_first_of("\r\n", pos), end);
    r.lines.push_back(data.substr(pos, stop - pos));
    pos = stop;
    if (pos == end) break;
    if (data[pos++] == '\r' && pos < end && data[pos] == '\n') ++pos;
    ++r.lastLine;
  }
  return r;
}

std::vector<std::string> ReadLines(TextFile& f) {
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  return lines;
}

class PlatformTextWindow : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::ScopedChdir here{dir.path()};
};

TEST_F(PlatformTextWindow, LinesOfAnyLengthAndLineEndsAnywhereReadAsTheRulesSplitThem) {
  std::mt19937_64 random(3);
  const char* const ends[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n"};
  for (int file = 0; file < 4; ++file) {
    // Lines end at each place around the first multiples of 65536 (a CR LF split between two
    // parts, a CR or an LF last or first in a part), then lines of random length follow, a few
    // of them longer than 100000 characters.
    std::string data;
    for (size_t part = 1; part <= 6; ++part) {
      const size_t at = part * 65536 - 2 + static_cast<size_t>(file);
      data += std::string(at - data.size(), 'a') + ends[(part + static_cast<size_t>(file)) % std::size(ends)];
    }
    while (data.size() < 900'000) {
      const size_t length = random() % 50 == 0 ? 100'000 + random() % 50'000 : random() % 300;
      data += std::string(length, static_cast<char>('a' + random() % 26)) + ends[random() % std::size(ends)];
    }
    if (file == 3) data.insert(700'000, "\x1A");
    WriteBytes("L.TXT", data);
    TextFile f;
    f.Open("L.TXT");
    const Lines reference = ReferenceLines(data);
    const std::vector<std::string>& expected = reference.lines;
    const std::vector<std::string> lines = ReadLines(f);
    ASSERT_EQ(lines.size(), expected.size()) << "file " << file;
    EXPECT_TRUE(lines == expected) << "file " << file;
    EXPECT_EQ(f.LineNumber(), reference.lastLine) << "file " << file;
    EXPECT_EQ(f.CharactersLeft(), 0u) << "file " << file;
    // Back to the start after the end: the same lines again.
    f.Rewind();
    EXPECT_EQ(f.LineNumber(), 1);
    EXPECT_TRUE(ReadLines(f) == expected) << "file " << file << " after Rewind";
  }
}

TEST_F(PlatformTextWindow, CharactersLeftCountToTheEndOfTheFile) {
  std::string data;
  for (int k = 0; k < 60'000; ++k) data += std::to_string(k) + "\r\n";
  WriteBytes("N.TXT", data);
  TextFile f;
  f.Open("N.TXT");
  EXPECT_EQ(f.CharactersLeft(), data.size());
  for (int k = 0; k < 50'000; ++k) ASSERT_EQ(f.ReadSingle(), static_cast<float>(k));
  EXPECT_EQ(f.CharactersLeft(), data.size() - data.find("\r\n50000"));
  EXPECT_EQ(f.LineNumber(), 50'000);
}

// A writer of `data` into the named pipe `name`, on a thread of its own: the pipe's open waits for
// the reader the test opens.
std::thread WriteIntoPipe(const char* name, const std::string& data) {
  return std::thread([name, &data] {
    const int fd = ::open(name, O_WRONLY);
    if (fd < 0) return;
    for (size_t done = 0; done < data.size();) {
      const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  });
}

TEST_F(PlatformTextWindow, APipeIsReadWholeAndCanBeReadAgain) {
  ASSERT_EQ(::mkfifo("P.TXT", 0600), 0);
  std::string data = "3 0\r\n";
  for (int k = 0; k < 30'000; ++k) data += std::to_string(k) + " " + std::to_string(k) + ".5\r\n";
  data +=
      "\x1A"
      "99 99\r\n";
  std::thread writer = WriteIntoPipe("P.TXT", data);
  TextFile f;
  const int code = f.TryOpen("P.TXT");
  writer.join();
  ASSERT_EQ(code, 0);
  EXPECT_EQ(f.ReadInteger(), 3);
  f.SkipLine();
  for (int k = 0; k < 30'000; ++k) {
    ASSERT_EQ(f.ReadSingle(), static_cast<float>(k));
    ASSERT_EQ(f.ReadSingle(), static_cast<float>(k) + 0.5f);
  }
  EXPECT_FALSE(f.NumberFollows());
  EXPECT_EQ(f.LineNumber(), 30'002);
  f.Rewind();
  EXPECT_EQ(f.ReadLine(), "3 0");
}

// What the number reader gives for a text: each number with the line it stood on, and the line
// where the separators after the last one end.
struct Numbers {
  std::vector<std::pair<float, int>> values;
  int lastLine = 0;
};

Numbers ReadAllNumbers(TextFile& f) {
  Numbers r;
  for (;;) {
    float v = 0;
    int line = 0;
    if (!f.NumberFollows() || f.ReadSingles(&v, 1, line) == 0) break;
    r.values.emplace_back(v, line);
  }
  r.lastLine = f.LineNumber();
  return r;
}

// Long runs of separators that are no line ends (blanks, tabs, zeros) and line ends of every kind
// fall across the ends of the parts a plain file is read in: the numbers and their lines are
// those of the same text read whole from a pipe, and those the text was made of.
TEST_F(PlatformTextWindow, RunsOfSeparatorsAcrossThePartsReadAsFromAPipe) {
  std::mt19937 random(11);
  const char blanks[] = {' ', '\t', '\0', '\x0B', '\x1F'};
  const char* const ends[] = {"\n", "\r\n", "\r"};
  std::string data;
  std::vector<std::pair<float, int>> expected;
  int line = 1;
  while (data.size() < 600'000) {
    const bool longRun = random() % 8 == 0;
    const size_t run = longRun ? 60'000 + random() % 80'000 : 1 + random() % 4;
    for (size_t i = 0; i < run; ++i) {
      if (random() % (longRun ? 20'000 : 6) == 0) {
        data += ends[random() % 3];
        ++line;
      } else {
        data += blanks[random() % std::size(blanks)];
      }
    }
    const int n = static_cast<int>(random() % 100'000);
    data += std::to_string(n);
    expected.emplace_back(static_cast<float>(n), line);
  }
  data += "\r\n";
  WriteBytes("S.TXT", data);
  ASSERT_EQ(::mkfifo("S.PIPE", 0600), 0);
  std::thread writer = WriteIntoPipe("S.PIPE", data);
  TextFile piped;
  const int code = piped.TryOpen("S.PIPE");
  writer.join();
  ASSERT_EQ(code, 0);
  TextFile plain;
  plain.Open("S.TXT");
  const Numbers fromFile = ReadAllNumbers(plain), fromPipe = ReadAllNumbers(piped);
  EXPECT_TRUE(fromFile.values == expected);
  EXPECT_TRUE(fromPipe.values == expected);
  EXPECT_EQ(fromFile.lastLine, line + 1);
  EXPECT_EQ(fromPipe.lastLine, line + 1);
}

}  // namespace
}  // namespace cv
