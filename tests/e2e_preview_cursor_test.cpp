// The preview's cursor in the real program, headless: its readout for every move over the points
// and pages of a chart, the picture it is drawn over, and printouts and plots that never hold it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <thread>

#include "support/background.h"
#include "support/control_files.h"
#include "support/e2e.h"
#include "support/raster.h"
#ifdef CURVADOR_HAVE_WINDOW
#include "frontends/window/window_picture.h"
#endif

namespace cv::test {
namespace {

namespace tf = testfiles;

// 25 points, x = 0, 2, ..., 48 (a tenth of them is 2): A = 1.5 i on 0..10 (beyond its scale
// from i = 7 on), B = 100 - i on 0..100, C = i * i on 0..600. The chart keeps the letters the
// chart form gives a chart of three curves, A, B and C on page 1 and none on page 2.
std::string CursorChart() {
  std::vector<float> xs;
  tf::ChartSpec c;
  c.title1 = "CURSOR";
  c.curves.resize(3);
  for (int i = 0; i <= 24; ++i) {
    xs.push_back(2.0f * i);
    c.curves[0].push_back(1.5f * i);
    c.curves[1].push_back(100.0f - i);
    c.curves[2].push_back(static_cast<float>(i * i));
  }
  c.low = {0, 0, 0};
  c.high = {10, 100, 600};
  c.letters1 = "ABC";
  c.letters2 = "";
  return tf::CurveDataFile(xs, {c});
}

constexpr const char* ToPreview = "<ENTER>DADOS.CVD<ENTER><ENTER>";
// The same with A and B on page 1 and C on page 2, typed on the chart form.
constexpr const char* ToPreviewOfTwoPages =
    "<ENTER>DADOS.CVD<ENTER><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN><DOWN>AB   C    <ENTER>";
constexpr const char* BackOut = "<ESC><ESC><ESC>";

// The readout lines of a run's standard error.
std::vector<std::string> Readouts(const std::string& stderrText) {
  std::vector<std::string> lines;
  std::istringstream in(stderrText);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("curvador: x=", 0) == 0) lines.push_back(line.substr(10));
  return lines;
}

TEST(E2ePreviewCursor, EveryMoveWritesTheReadoutOfThePageShown) {
  struct Step {
    const char* keys;
    const char* readout;  // nothing when the key leaves the cursor where it is
  } steps[] = {
      {"<HOME>", "x=0.00 A=0.00 B=100.00"},
      {"M", "x=2.00 A=1.50 B=99.00"},  // "M" has Right's code, as "C" has F9's
      {"<CTRL-RIGHT>", "x=6.00 A=4.50 B=97.00"},
      {"<END>", "x=48.00 A=36.00 B=76.00"},  // A beyond its scale, shown as it is
      {"<RIGHT>", nullptr},
      {"<CTRL-LEFT>", "x=44.00 A=33.00 B=78.00"},
      {"<LEFT>", "x=42.00 A=31.50 B=79.00"},
      {"<DOWN>", nullptr},             // not a key of the preview: ignored as before
      {"<PGDN>", "x=42.00 C=441.00"},  // the other page at the same x
      {"<HOME>", "x=0.00 C=0.00"},
      {"<HOME>", nullptr},
      {"<LEFT>", nullptr},
      {"<PGUP>", "x=0.00 A=0.00 B=100.00"},
  };
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", CursorChart());
  std::string keys = ToPreviewOfTwoPages;
  std::vector<std::string> expected;
  for (const Step& s : steps) {
    keys += s.keys;
    if (s.readout) expected.push_back(s.readout);
  }
  E2eResult r = run.Run(keys + BackOut);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(Readouts(r.stderrText), expected) << r.stderrText;
  // ESC still leaves the preview at once: the chart form and the options form take the others.
  EXPECT_EQ(r.log.snapshots.back().kind, "exit");
  // --quiet writes no feedback lines, the readout among them.
  E2eResult quiet = run.Run(keys + BackOut, {"--quiet"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_TRUE(Readouts(quiet.stderrText).empty()) << quiet.stderrText;
}

// The same chart with x = 4 not finite (that point has no place in the frame) and B's value at
// x = 6 not finite.
std::string ChartWithGaps() {
  std::vector<float> xs;
  tf::ChartSpec c;
  c.curves.resize(2);
  for (int i = 0; i <= 24; ++i) {
    xs.push_back(i == 2 ? std::numeric_limits<float>::quiet_NaN() : 2.0f * i);
    c.curves[0].push_back(1.5f * i);
    c.curves[1].push_back(i == 3 ? std::numeric_limits<float>::infinity() : 100.0f - i);
  }
  c.low = {0, 0};
  c.high = {10, 100};
  return tf::CurveDataFile(xs, {c});
}

std::string Downs(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<DOWN>";
  return keys;
}

TEST(E2ePreviewCursor, TheCursorStaysOnThePointsInTheFrame) {
  struct Case {
    const char* name;
    std::string data;
    std::string options;  // typed on the options form after the data file's name
    std::string keys;
    std::vector<std::string> readouts;
  } cases[] = {
      {"points that are not finite",
       ChartWithGaps(),
       "",
       "<HOME><RIGHT><RIGHT><END>",
       {"x=0.00 A=0.00 B=100.00", "x=2.00 A=1.50 B=99.00", "x=6.00 A=4.50 B=-", "x=48.00 A=36.00 B=76.00"}},
      // The options form's x range 10 to 30 (its fields 29 and 30, 29 <DOWN>s after the data
      // file's): points 10, 12, ..., 30 are in
      // the frame, eleven of them, so a tenth is one.
      {"the x range of the options form",
       CursorChart(),
       Downs(29) + "10<CTRL-END><DOWN>30<CTRL-END>",
       "<LEFT><HOME><CTRL-LEFT><CTRL-RIGHT><END><RIGHT>",
       {"x=30.00 A=22.50 B=85.00 C=225.00", "x=10.00 A=7.50 B=95.00 C=25.00", "x=12.00 A=9.00 B=94.00 C=36.00",
        "x=30.00 A=22.50 B=85.00 C=225.00"}},
  };
  for (const Case& c : cases) {
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("DADOS.CVD", c.data);
    E2eResult r = run.Run("<ENTER>DADOS.CVD" + c.options + "<ENTER><ENTER>" + c.keys + BackOut);
    ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.stderrText;
    EXPECT_EQ(Readouts(r.stderrText), c.readouts) << c.name;
  }
}

TEST(E2ePreviewCursor, PrintoutsAndPlotsAreTheSameWithTheCursorShown) {
  E2eRun plain, cursor;
  for (E2eRun* run : {&plain, &cursor}) {
    ASSERT_TRUE(run->resources());
    run->WriteFile("DADOS.CVD", CursorChart());
  }
  E2eResult a = plain.Run(std::string(ToPreview) + "<F9><F10><PGDN><F9><F10>" + BackOut);
  E2eResult b = cursor.Run(std::string(ToPreview) + "<END><F9><LEFT><F10><CTRL-LEFT><PGDN><HOME><F9><RIGHT><F10>" +
                           BackOut);
  ASSERT_EQ(a.exitCode, 0) << a.stderrText;
  ASSERT_EQ(b.exitCode, 0) << b.stderrText;
  EXPECT_EQ(Readouts(b.stderrText).size(), 5u) << b.stderrText;
  const std::string printout = plain.ReadFile("LPT1.PRN"), plot = plain.ReadFile("COM1.PLT");
  EXPECT_GT(printout.size(), 50000u);
  EXPECT_GT(plot.size(), 1000u);
  EXPECT_TRUE(cursor.ReadFile("LPT1.PRN") == printout);
  EXPECT_TRUE(cursor.ReadFile("COM1.PLT") == plot);
}

// The pictures of one run: the page (the chart's letters as the chart form gives them: A, B and
// C) without the cursor and with it at x = 4 (column 155 + Trunc(4 * 440 / 48) = 191 on the
// 640 x 480 screen; frame rows 42 to 390, 348 rows high). A at 3 of 0..10 is row 42 + 348 -
// Trunc(348 * 0.3) = 286, B at 98 of 0..100 row 42 + 348 - Trunc(341.04) = 49, C at 4 of 0..600
// row 42 + 348 - Trunc(2.32) = 388.
TEST(E2ePreviewCursor, TheCursorIsDrawnOverThePageAndNothingElseChanges) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", CursorChart());
  E2eResult r = run.Run(std::string(ToPreview) + "<HOME><CTRL-RIGHT>" + BackOut);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::vector<std::string> images;
  for (const Snapshot& s : r.log.snapshots)
    if (s.graphics) images.push_back(s.image);
  ASSERT_EQ(images.size(), 3u);
  Raster page = Raster::OfPngFile(run.imageDir() / images[0], 72);
  Raster shown = Raster::OfPngFile(run.imageDir() / images[2], 72);
  ASSERT_EQ(shown.width(), 640);
  ASSERT_EQ(shown.height(), 480);
  auto same = [](Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  auto is = [&](const Raster& picture, int x, int y, Rgb colour) { return same(picture.At(x + 0.5, y + 0.5), colour); };
  const Rgb yellow{255, 255, 85}, lightBlue{85, 85, 255}, lightRed{255, 85, 85}, lightGreen{85, 255, 85};
  for (int y : {43, 100, 300, 380}) EXPECT_TRUE(is(shown, 191, y, yellow)) << y;
  EXPECT_FALSE(is(shown, 191, 41, yellow));
  EXPECT_FALSE(is(shown, 191, 392, yellow));
  // The marks: squares round the crossings in the curves' colours (CURVADOR.CFG: 9, 12, 10).
  for (int d = -3; d <= 3; ++d) {
    EXPECT_TRUE(is(shown, 188, 286 + d, lightBlue)) << d;
    EXPECT_TRUE(is(shown, 191 + d, 289, lightBlue)) << d;
    EXPECT_TRUE(is(shown, 194, 49 + d, lightRed)) << d;
    EXPECT_TRUE(is(shown, 191 + d, 391, lightGreen)) << d;
  }
  int changed = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (same(page.At(x + 0.5, y + 0.5), shown.At(x + 0.5, y + 0.5))) continue;
      ++changed;
      EXPECT_TRUE(x >= 188 && x <= 194) << x << "," << y;
    }
  EXPECT_GT(changed, 300);
}

#ifdef CURVADOR_HAVE_WINDOW
// The window's title once it holds `part`, or as it is after half a minute.
std::string TitleWith(const std::string& display, const std::string& id, const std::string& part) {
  std::string title;
  for (int tries = 0; tries < 600; ++tries) {
    title = Xdotool(display, {"getwindowname", id});
    title = title.substr(0, title.find('\n'));
    if (Contains(title, part)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return title;
}

// The real program in a window on a virtual display, driven by xdotool as a user would: the
// cursor keys, a click and a drag move the cursor, whose readout the title bar shows. Page 1
// holds A, B and C; the points' columns are 155 + Trunc(x * 440 / 48): x = 4 is column 191,
// x = 26 column 393 and x = 28 column 411.
TEST(E2ePreviewCursorWindow, AClickAndADragPutTheCursorOnTheNearestPoint) {
  if (!ToolPresent("Xvfb") || !ToolPresent("xdotool")) GTEST_SKIP() << "Xvfb and xdotool not installed";
  E2eRun run;
  if (!run.resources()) GTEST_SKIP() << "resource files not built";
  run.WriteFile("DADOS.CVD", CursorChart());
  VirtualDisplay display("1024x768x24");
  const std::string& x = display.name();
  if (x.empty()) GTEST_SKIP() << "Xvfb did not start";
  Background program({CURVADOR_BINARY, "--frontend=window", "--quiet", "--zoom=1"}, WindowEnvironment(x), -1,
                     run.dir());
  ASSERT_TRUE(program.started());
  const std::string id = WindowNamed(x, "^Curvador");
  ASSERT_FALSE(id.empty()) << "no window";
  Xdotool(x, {"windowfocus", "--sync", id, "key", "Return"});
  Xdotool(x, {"type", "DADOS.CVD"});
  Xdotool(x, {"key", "Return", "Return", "End"});
  EXPECT_EQ(TitleWith(x, id, "x=48"), "Curvador - x=48.00 A=36.00 B=76.00 C=576.00");

  const std::string geometry = Xdotool(x, {"getwindowgeometry", "--shell", id});
  const int width = std::atoi(geometry.c_str() + geometry.find("WIDTH=") + 6);
  const int height = std::atoi(geometry.c_str() + geometry.find("HEIGHT=") + 7);
  const window::Placement page = window::FitPicture(width, height, 640, 480, 1);
  auto at = [&](int column) { return std::to_string(page.x + column * page.scale); };
  const std::string row = std::to_string(page.y + 200 * page.scale);
  // Column 198 is nearer 191 (x = 4) than 210 (x = 6).
  Xdotool(x, {"mousemove", "--window", id, at(198), row, "click", "1"});
  EXPECT_EQ(TitleWith(x, id, "x=4.00"), "Curvador - x=4.00 A=3.00 B=98.00 C=4.00");
  // A drag from there to column 400, nearer 393 than 411.
  Xdotool(x, {"mousedown", "1", "mousemove", "--window", id, at(300), row, "mousemove", "--window", id, at(400), row,
              "mouseup", "1"});
  EXPECT_EQ(TitleWith(x, id, "x=26.00"), "Curvador - x=26.00 A=19.50 B=87.00 C=169.00");
  // ESC back to the chart form, the options form and out, one at a time: a form throws away keys
  // typed ahead of it.
  bool ended = false;
  for (int tries = 0; tries < 20 && !ended; ++tries) {
    Xdotool(x, {"key", "Escape"});
    ended = Eventually([&] { return !run.FileExists("CURVADOR.WRK"); }, std::chrono::seconds(1));
  }
  EXPECT_TRUE(ended) << "the program did not end";
}
#endif

}  // namespace
}  // namespace cv::test
