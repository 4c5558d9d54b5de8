// The terminal front-end's notice line: on the row below the centred screen when the terminal is
// taller than 25 rows, in the border's colours, never among the screen's cells; nowhere on an
// exactly 25-row terminal.
#ifdef CURVADOR_HAVE_VTERM

#include <gtest/gtest.h>

#include <string>

#include "frontends/terminal/screen_writer.h"
#include "platform/characters/cp437.h"
#include "platform/machine/platform.h"
#include "support/terminal_emulator.h"

namespace cv::terminal {
namespace {

using testing::Emulator;
using testing::PaletteIndex;

// Reads `count` cells from column `col` on; rows and columns count from 1.
std::u32string RowText(const Emulator& term, int row, int col, int count) {
  std::u32string text;
  for (int c = col; c < col + count; ++c) text += term.CharAt(row, c);
  return text;
}

// The text as the emulator should show it, padded with blanks to `width`, so that leftovers of an
// earlier notice would fail the comparison. `width` must not be less than the text's length, since
// the unsigned subtraction would wrap. The cast keeps bytes such as 0x82 from turning negative
// where char is signed.
std::u32string Shown(const std::string& cp437, size_t width) {
  std::u32string text;
  for (char c : cp437) text += Cp437ToUnicode(static_cast<uint8_t>(c));
  return text + std::u32string(width - cp437.size(), U' ');
}

TEST(TerminalNotice, ShownOnTheRowBelowTheScreenInTheBorderColours) {
  struct Case {
    int rows, cols;
  } cases[] = {{26, 80}, {30, 100}, {50, 132}};
  for (const Case& c : cases) {
    Emulator term(c.rows, c.cols);
    ScreenWriter writer;
    writer.Resize(c.rows, c.cols);
    VideoMemory video;
    for (Cell& cell : video.cells) cell = Cell{'x', 0x1F};
    video.border = 2;
    std::string out;
    writer.Draw(video, out);
    const std::string first = "printed page 1 to out.pdf";
    writer.SetNoticeLine(first);
    writer.Draw(video, out);
    const std::string second = "chart 1 saved to BOMBAS.CVD \x82";  // code page 437 text
    writer.SetNoticeLine(second);
    writer.Draw(video, out);
    // The output of all three draws is fed at once, so the emulator shows the end state: the
    // second notice in place of the first.
    term.Feed(out);
    // The row just after the screen's 25: with the screen on rows 3 to 27, it is 28.
    const int row = writer.top() + ScreenRows;
    ASSERT_EQ(writer.noticeRow(), row);
    EXPECT_TRUE(RowText(term, row, writer.left(), 80) == Shown(second, 80)) << c.rows << "x" << c.cols;
    EXPECT_EQ(Emulator::Index(term.CellAt(row, writer.left()).bg), PaletteIndex(2));
    for (int r = writer.top(); r < row; ++r)
      EXPECT_TRUE(RowText(term, r, writer.left(), 80) == std::u32string(80, U'x')) << "screen row " << r;
  }
}

// Row 0 means no notice row, as rows count from 1. Both writers start alike and draw the same
// video memory, and only one has a notice, so equal bytes prove that it adds nothing, not even in
// the spare columns beside the screen.
TEST(TerminalNotice, NoRowForItOnATerminalOf25Rows) {
  ScreenWriter writer;
  writer.Resize(25, 100);
  EXPECT_EQ(writer.noticeRow(), 0);
  VideoMemory video;
  std::string withNotice, without;
  ScreenWriter other;
  other.Resize(25, 100);
  writer.SetNoticeLine("plot written to COM1.PLT");
  writer.Draw(video, withNotice);
  other.Draw(video, without);
  EXPECT_EQ(withNotice, without);
}

}  // namespace
}  // namespace cv::terminal

#endif
