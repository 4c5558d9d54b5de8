// The graphics screen as character art: the chart's one-pixel dotted lines must stay visible.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/graphics.h"
#include "platform/machine/platform.h"
#include "frontends/terminal/graphics_view.h"
#ifdef CURVADOR_HAVE_VTERM
#include "support/terminal_emulator.h"
#endif

namespace cv::terminal {
namespace {

#ifdef CURVADOR_HAVE_VTERM
using testing::Emulator;

// Cells of `row` (1-based) that show some colour other than black: a blank by its background,
// a symbol by its foreground (reverse video swaps the two; the default background is black).
int LitCells(const Emulator& term, int row) {
  int lit = 0;
  for (int col = 1; col <= term.cols(); ++col) {
    VTermScreenCell cell = term.CellAt(row, col);
    int fg = Emulator::Index(cell.fg), bg = Emulator::Index(cell.bg);
    if (cell.attrs.reverse) std::swap(fg, bg);
    bool blank = cell.chars[0] == 0 || cell.chars[0] == U' ';
    if (blank ? (bg > 0) : (fg != 0)) ++lit;
  }
  return lit;
}

TEST(TerminalGraphics, DottedOnePixelLineShowsInCharacterArt) {
  if (!PicturesAvailable()) GTEST_SKIP() << "built without libchafa";
  Graphics graphics;
  ASSERT_EQ(graphics.Start(VideoAdapter::Vga), 0);
  graphics.SetColor(15);
  graphics.SetLineStyle(0xAAAA);
  // Rows 240 to 259 make cell row 13 of a 24-row picture; the line is one pixel of them.
  graphics.Line(0, 246, 639, 246);
  graphics.SetLineStyle(0xFFFF);
  graphics.SetColor(9);
  graphics.Line(0, 100, 639, 300);
  std::string out;
  DrawGraphicsScreen(PictureOf(graphics, std::nullopt), PixelProtocol::Symbols, false, PictureArea{1, 1, 24, 80}, 0, 0,
                     out);
  Emulator term(24, 80);
  term.Feed(out);
  EXPECT_GE(LitCells(term, 13), 70) << "the dotted line across the screen";
  EXPECT_LE(LitCells(term, 20), 1) << "a row with nothing drawn but the edge";
}
#endif

}  // namespace
}  // namespace cv::terminal
