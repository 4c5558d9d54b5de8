// The bytes the screen writer sends for small changes, worked out from its rules: only changed
// cells, the shortest cursor movement, SGR parts only for what changed.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/platform.h"
#include "frontends/terminal/screen_writer.h"

namespace cv::terminal {
namespace {

VideoMemory Blank(uint8_t attr) {
  VideoMemory video;
  for (Cell& c : video.cells) c = Cell{' ', attr};
  return video;
}

// A full screen of 25 rows, the first given, the rest blanks, one after the other.
std::string Rows(const std::string& first) {
  std::string all = first;
  for (int row = 2; row <= 25; ++row) all += "\r\n" + std::string(80, ' ');
  return all;
}

// A writer that has drawn `video` once in full on a terminal of rows x cols.
struct Drawn {
  ScreenWriter writer;
  std::string first;
  Drawn(const VideoMemory& video, int rows = 25, int cols = 80) {
    writer.Resize(rows, cols);
    writer.Draw(video, first);
  }
  std::string Next(const VideoMemory& video) {
    std::string out;
    writer.Draw(video, out);
    return out;
  }
};

TEST(TerminalWriter, NothingChangedWritesNothing) {
  VideoMemory video = Blank(0x1F);
  video.cursorRow = 5, video.cursorCol = 10;
  Drawn d(video);
  EXPECT_EQ(d.Next(video), "");
}

TEST(TerminalWriter, FullDrawStartsFromAKnownPen) {
  VideoMemory video = Blank(0x1F);
  video.cursorVisible = false;
  Drawn d(video);
  // Pen reset, cursor hidden, home, white on blue, then the rows of blanks, each reached from the
  // right edge of the row above by carriage return and line feed.
  EXPECT_EQ(d.first, "\x1b[0m\x1b[?25l\x1b[H\x1b[97;44m" + Rows(std::string(80, ' ')));
}

TEST(TerminalWriter, TypedCharacterUnderTheCursorCostsOneByte) {
  VideoMemory video = Blank(0x1F);
  video.cursorRow = 5, video.cursorCol = 10;
  Drawn d(video);
  // The terminal's cursor stands on (5,10) with the pen of 0x1F: the character is all it takes,
  // and the cursor then stands where the program puts it.
  video.at(5, 10).ch = 'X';
  video.cursorCol = 11;
  EXPECT_EQ(d.Next(video), "X");
}

TEST(TerminalWriter, ChangeElsewhereMovesAndSetsOnlyTheColoursThatDiffer) {
  VideoMemory video = Blank(0x1F);
  video.cursorRow = 5, video.cursorCol = 11;
  Drawn d(video);
  video.at(10, 20) = Cell{'Y', 0x6E};
  video.cursorRow = 10, video.cursorCol = 21;
  // Yellow (14: bright, ANSI 3) on brown (6: ANSI 3).
  EXPECT_EQ(d.Next(video), "\x1b[10;20H\x1b[93;43mY");
}

TEST(TerminalWriter, BlinkIsSwitchedOnAndOff) {
  VideoMemory video = Blank(0x1F);
  video.cursorVisible = false;
  Drawn d(video);
  video.at(1, 1) = Cell{0x10, 0x87};  // the blinking invalid mark: grey on black, blinking
  video.at(1, 3) = Cell{'z', 0x07};
  // From the end of row 25 (cursor not known): home; the triangle 0x10 is U+25BA; the blank
  // between is not in the pen's colours, so the cursor moves one cell on; then blink goes off.
  EXPECT_EQ(d.Next(video), "\x1b[H\x1b[37;40;5m\xE2\x96\xBA\x1b[C\x1b[25mz");
}

TEST(TerminalWriter, ShortGapOfTheSameColoursIsWrittenOverInsteadOfMoved) {
  VideoMemory video = Blank(0x1F);
  video.cursorVisible = false;
  Drawn d(video);
  video.at(3, 5).ch = 'a';
  video.at(3, 7).ch = 'b';
  video.at(3, 12).ch = 'c';
  // One blank again is 1 byte against 3 for ESC [ C; four cells on, ESC [ 4 C is shorter.
  EXPECT_EQ(d.Next(video), "\x1b[3;5Ha b\x1b[4Cc");
}

TEST(TerminalWriter, CursorMovesAndHidesAsTheProgramSetsIt) {
  VideoMemory video = Blank(0x1F);
  video.cursorRow = 2, video.cursorCol = 2;
  Drawn d(video);
  video.cursorRow = 2, video.cursorCol = 30;
  EXPECT_EQ(d.Next(video), "\x1b[28C");
  video.cursorRow = 3, video.cursorCol = 1;
  EXPECT_EQ(d.Next(video), "\r\n");
  video.cursorRow = 3, video.cursorCol = 3;
  EXPECT_EQ(d.Next(video), "  ");  // two blanks in the pen's colours are shorter than ESC [ 2 C
  video.cursorRow = 20, video.cursorCol = 3;
  EXPECT_EQ(d.Next(video), "\x1b[17B");
  video.cursorVisible = false;
  EXPECT_EQ(d.Next(video), "\x1b[?25l");
  video.cursorVisible = true;
  video.cursorRow = 1, video.cursorCol = 1;
  EXPECT_EQ(d.Next(video), "\x1b[H\x1b[?25h");
}

TEST(TerminalWriter, CursorOutsideTheScreenIsKeptOnIt) {
  VideoMemory video = Blank(0x1F);
  video.cursorRow = 40, video.cursorCol = 0;
  Drawn d(video);
  EXPECT_EQ(d.first, "\x1b[0m\x1b[H\x1b[97;44m" + Rows(std::string(80, ' ')) + "\r\x1b[?25h");
  video.cursorRow = 25, video.cursorCol = 1;
  EXPECT_EQ(d.Next(video), "");
}

TEST(TerminalWriter, BorderChangePaintsOnlyTheFrame) {
  VideoMemory video = Blank(0x1F);
  video.cursorVisible = false;
  video.border = 1;
  Drawn d(video, 27, 82);  // one cell of border all round
  video.border = 4;        // red: ANSI 1
  std::string expected = "\x1b[37;41m";
  // After the full draw the cursor stands right of cell (25,80), on terminal cell (26,82).
  // Each row on is reached from the right edge of the row above.
  expected += "\x1b[H" + std::string(82, ' ');
  for (int row = 2; row <= 26; ++row) expected += "\r\n \x1b[80C ";
  expected += "\r\n" + std::string(82, ' ');
  EXPECT_EQ(d.Next(video), expected);
}

TEST(TerminalWriter, BrightBorderUsesBrightBackground) {
  VideoMemory video = Blank(0x1F);
  video.cursorVisible = false;
  video.border = 9;  // light blue
  Drawn d(video, 26, 80);
  // The frame is the one row below the screen: light blue is palette 12, SGR 104.
  EXPECT_NE(d.first.find("\x1b[37;104m"), std::string::npos);
  EXPECT_EQ(d.writer.top(), 1);
  EXPECT_EQ(d.writer.left(), 1);
}

TEST(TerminalWriter, SmallTerminalShowsAMessageOnce) {
  VideoMemory video = Blank(0x1F);
  ScreenWriter writer;
  writer.Resize(24, 80);
  std::string out;
  writer.Draw(video, out);
  const std::string start =
      "\x1b[0m\x1b[?25l\x1b[H\x1b[2JCurvador: o terminal precisa de 80 x 25 caracteres (este tem 80 x 24).";
  EXPECT_EQ(out.substr(0, start.size()), start);
  out.clear();
  video.at(1, 1).ch = 'Q';
  writer.Draw(video, out);
  EXPECT_EQ(out, "");
  writer.Resize(25, 80);
  writer.Draw(video, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[97;44m" + Rows("Q" + std::string(79, ' ')) + "\x1b[H\x1b[?25h");
}

}  // namespace
}  // namespace cv::terminal
