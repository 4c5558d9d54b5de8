// The screen writer's output read back through a terminal emulator: every cell shows its code
// page 437 character, its colours and blink, and the cursor stands where the program put it.
#ifdef CURVADOR_HAVE_VTERM

#include <gtest/gtest.h>

#include <string>

#include "platform/characters/cp437.h"
#include "platform/machine/platform.h"
#include "frontends/terminal/screen_writer.h"
#include "support/terminal_emulator.h"

namespace cv::terminal {
namespace {

using testing::Emulator;
using testing::PaletteIndex;

// All 256 characters and all 256 attributes, in changing pairs.
VideoMemory TestPattern() {
  VideoMemory video;
  for (int i = 0; i < ScreenRows * ScreenCols; ++i)
    video.cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>(i & 0xFF),
                                               static_cast<uint8_t>((i * 37 + i / 256) & 0xFF)};
  video.cursorRow = 12, video.cursorCol = 30;
  video.cursorVisible = true;
  video.border = 1;
  return video;
}

void ExpectScreenShown(const Emulator& term, const ScreenWriter& writer, const VideoMemory& video) {
  int mismatches = 0;
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols && mismatches < 10; ++col) {
      const Cell& want = video.at(row, col);
      int trow = writer.top() + row - 1, tcol = writer.left() + col - 1;
      VTermScreenCell got = term.CellAt(trow, tcol);
      char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
      bool ok = ch == Cp437ToUnicode(want.ch) && Emulator::Index(got.fg) == PaletteIndex(want.attr & 0x0F) &&
                Emulator::Index(got.bg) == PaletteIndex((want.attr >> 4) & 0x07) &&
                (got.attrs.blink != 0) == ((want.attr & 0x80) != 0);
      if (!ok) {
        ++mismatches;
        ADD_FAILURE() << "cell " << row << "," << col << ": char " << std::hex << int(want.ch) << " attr "
                      << int(want.attr) << " shows U+" << uint32_t(ch) << " fg " << std::dec << Emulator::Index(got.fg)
                      << " bg " << Emulator::Index(got.bg) << " blink " << got.attrs.blink;
      }
    }
  EXPECT_EQ(term.cursorVisible(), video.cursorVisible);
  if (video.cursorVisible) {
    EXPECT_EQ(term.CursorRow(), writer.top() + video.cursorRow - 1);
    EXPECT_EQ(term.CursorCol(), writer.left() + video.cursorCol - 1);
  }
}

// The ASSERTs leave this helper at the first wrong cell, so a bad frame gives one failure and not
// hundreds; the calling test goes on.
void ExpectBorder(const Emulator& term, const ScreenWriter& writer, int colour) {
  for (int row = 1; row <= term.rows(); ++row)
    for (int col = 1; col <= term.cols(); ++col) {
      bool inside = row >= writer.top() && row < writer.top() + ScreenRows && col >= writer.left() &&
                    col < writer.left() + ScreenCols;
      if (inside) continue;
      VTermScreenCell cell = term.CellAt(row, col);
      ASSERT_EQ(Emulator::Index(cell.bg), PaletteIndex(colour)) << "border cell " << row << "," << col;
      ASSERT_EQ(term.CharAt(row, col), U' ');
    }
}

struct Size {
  int rows, cols;
};

std::string SizeName(const Size& s) { return std::to_string(s.rows) + "x" + std::to_string(s.cols); }

void PrintTo(const Size& s, std::ostream* os) { *os << SizeName(s); }

class TerminalScreen : public ::testing::TestWithParam<Size> {};

TEST_P(TerminalScreen, FullScreenShowsEveryCell) {
  Size size = GetParam();
  Emulator term(size.rows, size.cols);
  ScreenWriter writer;
  writer.Resize(size.rows, size.cols);
  VideoMemory video = TestPattern();
  std::string out;
  writer.Draw(video, out);
  term.Feed(out);
  ExpectScreenShown(term, writer, video);
  // At exactly 25 x 80 there is no cell outside the screen, so there is no border to look at. The
  // 1 is the border colour TestPattern sets.
  if (size.rows > ScreenRows || size.cols > ScreenCols) ExpectBorder(term, writer, 1);
}

TEST_P(TerminalScreen, EditSendsOnlyTheChangedCells) {
  Size size = GetParam();
  Emulator term(size.rows, size.cols);
  ScreenWriter writer;
  writer.Resize(size.rows, size.cols);
  VideoMemory video = TestPattern();
  std::string out;
  writer.Draw(video, out);
  term.Feed(out);

  // A field of 8 cells rewritten in the field colour, the cursor one place on, and the status
  // line's first cell.
  for (int col = 20; col < 28; ++col) video.at(7, col) = Cell{static_cast<uint8_t>('0' + col % 10), 0x6E};
  video.at(25, 1) = Cell{0x87, 0x70};
  video.cursorRow = 7, video.cursorCol = 28;
  // Draw adds to the string, so it is emptied here for the size limits below to count the second
  // drawing alone.
  out.clear();
  writer.Draw(video, out);
  term.Feed(out);
  ExpectScreenShown(term, writer, video);
  // 8 characters, a move and a colour change for the field, a move, a colour change and the
  // 2 bytes of "ç" for the status cell, and a move back: well under 60 bytes.
  EXPECT_LT(out.size(), 60u) << out.size();
  // The least that can show the edit: 8 one-byte digits and the two bytes of "ç". Fewer would mean
  // a changed cell was not sent.
  EXPECT_GE(out.size(), 8u + 2u);
}

// A suite of its own because its sizes must all leave a border; 25 x 80 has none.
class TerminalScreenFramed : public ::testing::TestWithParam<Size> {};

TEST_P(TerminalScreenFramed, BorderColourChanges) {
  Size size = GetParam();
  Emulator term(size.rows, size.cols);
  ScreenWriter writer;
  writer.Resize(size.rows, size.cols);
  VideoMemory video = TestPattern();
  std::string out;
  writer.Draw(video, out);
  video.border = 14;
  // Both drawings go into one string and are fed together, so the terminal sees the frame
  // repainted straight after the full draw.
  writer.Draw(video, out);
  term.Feed(out);
  ExpectBorder(term, writer, 14);
  // Repainting the frame must leave the 2000 screen cells and the cursor as they were.
  ExpectScreenShown(term, writer, video);
}

TEST_P(TerminalScreen, RedrawAfterInvalidateRestoresAScrambledTerminal) {
  Size size = GetParam();
  Emulator term(size.rows, size.cols);
  ScreenWriter writer;
  writer.Resize(size.rows, size.cols);
  VideoMemory video = TestPattern();
  std::string out;
  writer.Draw(video, out);
  term.Feed(out);
  term.Feed("\x1b[0m\x1b[2J\x1b[Hsomething the shell printed\x1b[?25l");  // while suspended
  // The video memory has not changed since the last Draw, so without this call the writer would
  // find nothing to send and the shell's text would stay.
  writer.Invalidate();
  out.clear();
  writer.Draw(video, out);
  term.Feed(out);
  ExpectScreenShown(term, writer, video);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalScreen, ::testing::Values(Size{25, 80}, Size{30, 100}, Size{26, 81}),
                         [](const ::testing::TestParamInfo<Size>& p) { return SizeName(p.param); });

INSTANTIATE_TEST_SUITE_P(Sizes, TerminalScreenFramed, ::testing::Values(Size{30, 100}, Size{26, 81}, Size{25, 81}),
                         [](const ::testing::TestParamInfo<Size>& p) { return SizeName(p.param); });

// Row `row` of the emulator's screen as text, blanks at its end left out.
std::string RowText(const Emulator& term, int row) {
  std::string line;
  for (int col = 1; col <= term.cols(); ++col) line += static_cast<char>(term.CharAt(row, col));
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(TerminalScreenSmall, MessageUntilLargeEnough) {
  Emulator term(24, 80);
  ScreenWriter writer;
  writer.Resize(24, 80);
  VideoMemory video = TestPattern();
  std::string out;
  writer.Draw(video, out);
  term.Feed(out);
  EXPECT_EQ(RowText(term, 1), "Curvador: o terminal precisa de 80 x 25 caracteres (este tem 80 x 24).");
  EXPECT_EQ(RowText(term, 5), "Curvador: the terminal needs 80 x 25 characters (this one has 80 x 24).");
  std::string all;
  for (int row = 1; row <= term.rows(); ++row) all += RowText(term, row) + "\n";
  for (const char* says :
       {"--frontend=window", "Make the terminal larger", "Aumente a janela", "ESC ou Ctrl-C: sair / leave."})
    EXPECT_NE(all.find(says), std::string::npos) << says << " in\n" << all;
  EXPECT_FALSE(term.cursorVisible());
}

// A terminal much smaller than the message gets each line cut at its width, none wrapped onto
// the next, and as many lines as it has rows.
TEST(TerminalScreenSmall, MessageCutToATinyTerminal) {
  Emulator term(6, 30);
  ScreenWriter writer;
  writer.Resize(6, 30);
  std::string out;
  writer.Draw(TestPattern(), out);
  term.Feed(out);
  EXPECT_EQ(RowText(term, 1), "Curvador: o terminal precisa d");
  EXPECT_EQ(RowText(term, 4), "");
  EXPECT_EQ(RowText(term, 5), "Curvador: the terminal needs 8");
  EXPECT_EQ(RowText(term, 6), "Make the terminal larger (or i");
}

}  // namespace
}  // namespace cv::terminal

#endif
