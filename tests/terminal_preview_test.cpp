// The terminal front-end while the graphics screen shows: the latest feedback stays visible on
// the row below the picture, and the preview's cursor is drawn into the picture with its readout
// on that row, never into the graphics screen.
#ifdef CURVADOR_HAVE_VTERM

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontends/terminal/graphics_view.h"
#include "frontends/terminal/terminal_frontend.h"
#include "platform/machine/platform.h"
#include "support/pty.h"
#include "support/terminal_emulator.h"

namespace cv::terminal {
namespace {

using testing::Emulator;
using testing::PaletteIndex;

std::u32string RowText(const Emulator& term, int row) {
  std::u32string text;
  for (int c = 1; c <= term.cols(); ++c) text += term.CharAt(row, c);
  size_t end = text.find_last_not_of(U' ');
  return end == std::u32string::npos ? U"" : text.substr(0, end + 1);
}

std::u32string Wide(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

// Cells of column `col` between rows `first` and `last` that show PC colour `colour`.
int CellsOf(const Emulator& term, int col, int first, int last, int colour) {
  int n = 0;
  for (int row = first; row <= last; ++row) {
    VTermScreenCell cell = term.CellAt(row, col);
    if (Emulator::Index(cell.fg) == PaletteIndex(colour) || Emulator::Index(cell.bg) == PaletteIndex(colour)) ++n;
  }
  return n;
}

struct Screen {
  explicit Screen(unsigned short rows, unsigned short cols) : pty(rows, cols), term(rows, cols) {
    auto f = std::make_unique<TerminalFrontend>(pty.slave, pty.slave, true);
    frontend = f.get();
    platform = std::make_unique<Platform>(std::move(f), PortTargets{}, VideoAdapter::Vga);
    frontend->Present(*platform);
  }
  void Show() {
    frontend->Present(*platform);
    term.Feed(pty.Output());
  }
  test::Pty pty;
  Emulator term;
  TerminalFrontend* frontend = nullptr;
  std::unique_ptr<Platform> platform;
};

TEST(TerminalPreview, TheLatestFeedbackStaysBelowThePicture) {
  struct Case {
    unsigned short rows, cols;
  } cases[] = {{25, 80}, {30, 100}, {50, 132}};
  for (const Case& c : cases) {
    Screen s(c.rows, c.cols);
    ASSERT_EQ(s.platform->graphics.Start(VideoAdapter::Vga), 0);
    s.platform->graphics.SetColor(15);
    s.platform->graphics.Rectangle(0, 0, 639, 479);
    s.Show();
    const PictureArea area = FitPicture(c.rows, c.cols, 0, 0, true);
    const int row = area.top + area.rows;
    ASSERT_LE(row, static_cast<int>(c.rows));
    s.platform->Feedback("printed page 1 to out.pdf");
    s.term.Feed(s.pty.Output());
    EXPECT_TRUE(RowText(s.term, row) == Wide(std::string(area.left - 1, ' ') + "printed page 1 to out.pdf"))
        << c.rows << "x" << c.cols;
    // The next one takes its place; the picture is not drawn again for it.
    s.platform->Feedback("plot written to COM1.PLT");
    const std::string bytes = s.pty.Output();
    s.term.Feed(bytes);
    EXPECT_LT(bytes.size(), 100u);
    EXPECT_TRUE(RowText(s.term, row) == Wide(std::string(area.left - 1, ' ') + "plot written to COM1.PLT"));
    // The next page is drawn afresh: the line is written again below it.
    s.platform->graphics.Line(0, 0, 639, 479);
    s.Show();
    EXPECT_TRUE(RowText(s.term, row) == Wide(std::string(area.left - 1, ' ') + "plot written to COM1.PLT"));
    for (int r = 1; r < area.top; ++r) EXPECT_TRUE(RowText(s.term, r).empty()) << r;
  }
}

TEST(TerminalPreview, TheCursorIsDrawnIntoThePictureAndItsReadoutBelowIt) {
  Screen s(25, 80);
  Graphics& g = s.platform->graphics;
  ASSERT_EQ(g.Start(VideoAdapter::Vga), 0);
  g.SetColor(15);
  g.Rectangle(155, 42, 595, 390);
  s.Show();
  const std::vector<uint8_t> memory = g.pixels();
  // 25 x 80 cells of 10 x 20 pixels: the picture is 64 x 24 cells from column 9; pixel column
  // 320 is cell column 9 + 32.
  const PictureArea area = FitPicture(25, 80, 0, 0, true);
  ASSERT_EQ(area.left, 9);
  ASSERT_EQ(area.cols, 64);
  const int col = area.left + 32;
  EXPECT_EQ(CellsOf(s.term, col, 5, 18, 14), 0);

  PreviewCursor cursor{.column = 320,
                       .top = 42,
                       .bottom = 390,
                       .colour = 14,
                       .marks = {{200, 12}},
                       .readout = "x=12.50 A=38.21 B=77.10"};
  s.frontend->ShowOverlay(*s.platform, cursor);
  s.term.Feed(s.pty.Output());
  EXPECT_GE(CellsOf(s.term, col, 5, 18, 14) + CellsOf(s.term, col - 1, 5, 18, 14), 12);
  EXPECT_TRUE(RowText(s.term, 25) == Wide("        x=12.50 A=38.21 B=77.10"));
  EXPECT_TRUE(g.pixels() == memory) << "the cursor is not drawn into the graphics screen";
  // The screen, unchanged, is not sent again.
  s.frontend->Present(*s.platform);
  EXPECT_EQ(s.pty.Output(), "");

  // A move: the picture and the readout follow.
  cursor.column = 500;
  cursor.readout = "x=40.00 A=1.00 B=2.00";
  s.frontend->ShowOverlay(*s.platform, cursor);
  s.term.Feed(s.pty.Output());
  EXPECT_EQ(CellsOf(s.term, col, 5, 18, 14), 0);
  EXPECT_GE(CellsOf(s.term, area.left + 50, 5, 18, 14), 12);
  EXPECT_TRUE(RowText(s.term, 25) == Wide("        x=40.00 A=1.00 B=2.00"));

  s.frontend->ClearOverlay(*s.platform);
  s.Show();
  EXPECT_EQ(CellsOf(s.term, area.left + 50, 5, 18, 14), 0);
}

}  // namespace
}  // namespace cv::terminal

#endif
