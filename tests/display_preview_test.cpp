/*
 * Runs the chart preview inside a harness with scripted keys, then checks the printer stream, the
 * plot file, the screen log and the display state it leaves behind. Chart builds a fresh harness,
 * a chart of two short curves and the work file the preview reads, so it has to run before Preview
 * or the fixture's other helpers. ParsePages turns the captured printer bytes into pages and
 * refuses a stream whose framing is broken; PageCount builds on it. The count of unread keys tells
 * a key that was read and ignored from a preview that had already ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/views.h"
#include "display/display.h"
#include "platform/values/numbers.h"
#include "support/expect_error.h"
#include "support/harness.h"

namespace cv {
namespace {

using test::Harness;
using test::HarnessOptions;

// One printed page as the preview sends it: ESC "@", ESC "A" 8, 80 bands of LF, ESC, the
// command letter, n as two bytes and n bytes of image, then the form feed.
struct PrintedPage {
  char command = 0;
  int count = 0;  // n of the first band
};

// Splits the printer stream into pages; nothing when it holds anything else.
std::optional<std::vector<PrintedPage>> ParsePages(const std::string& s) {
  std::vector<PrintedPage> pages;
  size_t pos = 0;
  // Moves pos only on a full match. A stream cut off inside the expected bytes compares unequal,
  // so a short tail is refused and not read past its end.
  auto take = [&](std::string_view expected) {
    if (s.compare(pos, expected.size(), expected) != 0) return false;
    pos += expected.size();
    return true;
  };
  while (pos < s.size()) {
    // The second literal is split after \x1B because a hex escape swallows every hex digit that
    // follows, and A is one.
    if (!take(std::string_view("\x1B@", 2)) || !take(std::string_view("\x1B"
                                                                      "A\x08",
                                                                      3)))
      return std::nullopt;
    PrintedPage page;
    for (int band = 0; band < 80; ++band) {
      // pos is at most s.size() here, so the unsigned difference cannot wrap around.
      if (s.size() - pos < 5 || s[pos] != '\n' || s[pos + 1] != '\x1B') return std::nullopt;
      const char command = s[pos + 2];
      // Low byte first: D4 03 gives 212 + 3 x 256 = 980. The casts keep bytes of 128 and more from
      // turning negative where char is signed.
      const int n = static_cast<uint8_t>(s[pos + 3]) | static_cast<uint8_t>(s[pos + 4]) << 8;
      // The first band fixes the command and the width; the other 79 must repeat both or the page
      // is refused.
      if (band == 0) page.command = command, page.count = n;
      if (command != page.command || n != page.count) return std::nullopt;
      // The image bytes are stepped over unread, so an LF or ESC among them is not taken for
      // framing. A count that runs past the end is caught before the next subtraction.
      pos += 5 + static_cast<size_t>(n);
      if (pos > s.size()) return std::nullopt;
    }
    if (!take(std::string_view("\x0C", 1))) return std::nullopt;
    pages.push_back(page);
  }
  // An empty stream gives an empty list and not nullopt, so "nothing printed" is a valid result of
  // zero pages.
  return pages;
}

// A malformed stream fails the test and counts as 0 pages. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
size_t PageCount(const std::string& printed) {
  auto pages = ParsePages(printed);
  EXPECT_TRUE(pages.has_value()) << "the printer stream is not made of whole pages";
  return pages ? pages->size() : 0;
}

class DisplayPreview : public ::testing::Test {
 protected:
  // Null until Chart runs. Each call replaces it, so the cases of a loop do not see each other's
  // keys or output.
  std::unique_ptr<Harness> h;

  // A chart of two curves over x 0..10: page 1 shows `page1`, page 2 `page2` (letters A and B).
  void Chart(const std::string& keys, std::string_view page1, std::string_view page2, bool batch = false,
             VideoAdapter video = VideoAdapter::Vga) {
    HarnessOptions options;
    options.keys = keys;
    options.copyResources = false;
    options.video = video;
    h.reset();  // the old folder is left before the new one is entered
    h = std::make_unique<Harness>(options);
    Program& p = h->program();
    p.options.BatchMode = batch;
    p.options.CurvePen = "12345";
    p.options.XFrom = 0;
    p.options.XTo = 10;
    p.settings.DrawingColour = 15;
    p.settings.CurveColour.fill(15);
    p.settings.ConfiguredCurveColour.fill(15);
    p.chart.ChartTitle1 = "TITULO";
    p.chart.CurveCount = 2;
    // Curves and points are numbered from 1 in the chart arrays.
    for (int i = 1; i <= 2; ++i) {
      p.chart.ScaleLow[i] = 0;
      p.chart.ScaleHigh[i] = 10;
    }
    p.chart.CurveNames[1] = "VAZAO";
    p.chart.CurveNames[2] = "PRESSAO";
    p.chart.PageLetters1 = page1;
    // The count follows the text, so passing "" is what makes a page empty.
    p.chart.PageCount1 = static_cast<int16_t>(page1.size());
    p.chart.PageLetters2 = page2;
    p.chart.PageCount2 = static_cast<int16_t>(page2.size());
    p.chart.ChartPointCount = 3;
    // x is 0, 5 and 10, the whole range from XFrom to XTo.
    for (int i = 1; i <= 3; ++i) p.chart.XValues[i] = static_cast<float>(5 * (i - 1));
    // Eleven records of zeros. Curve n starts at record n, so the third value of curve 1 lies at
    // CurveRecordSize + 8. The y values stay inside the 0 to 10 scale set above.
    std::string work(11 * static_cast<size_t>(CurveRecordSize), '\0');
    const float ys[2][3] = {{1, 5, 9}, {8, 4, 2}};
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < 3; ++i)
        PutFloat(reinterpret_cast<uint8_t*>(work.data()) + (c + 1) * CurveRecordSize + 4 * i, ys[c][i]);
    h->WriteFile("CURVADOR.WRK", work);
  }

  int Preview() {
    return h->Run([](Program& p) { ShowChartPreview(p); });
  }
  Program& p() { return h->program(); }
  std::string Printed() { return h->PrinterBytes(); }
  // A missing plot file reads as empty text, so a test can compare with "" to say that nothing was
  // plotted.
  std::string Plotted() { return h->FileExists("COM1.PLT") ? h->ReadFile("COM1.PLT") : std::string(); }
  // What a preview always leaves behind.
  void ExpectBackInTextMode() {
    // The border is checked both in the program's own state and in the platform's video, as the
    // two are held separately.
    EXPECT_FALSE(h->platform().graphics.Active());
    EXPECT_EQ(p().display.BorderColour, 1);
    EXPECT_EQ(h->platform().video.border, 1);
    EXPECT_TRUE(p().files.EraseWorkFileAtExit);
  }
};

TEST_F(DisplayPreview, BatchWithLettersOnBothPagesPrintsBothPages) {
  Chart("", "A", "B", true);
  ASSERT_EQ(Preview(), 0);
  auto pages = ParsePages(Printed());
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 2u) << "two form feeds";
  for (const auto& page : *pages) {
    EXPECT_EQ(page.command, 'L');
    EXPECT_EQ(page.count, 980) << "the 480-line layout, repeat 2, double density";
  }
  EXPECT_TRUE(p().display.PrinterUsed);
  EXPECT_TRUE(p().display.HighResScreen());
  EXPECT_FALSE(p().display.LowResScreen());
  EXPECT_EQ(p().chart.ActiveLetters[1], 'B') << "page 2 was drawn last";
  // No keys were supplied, so this 27, the code of ESC, comes from the run itself and not from
  // typing.
  EXPECT_EQ(p().cycle.FormKey, 27);
  EXPECT_EQ(h->frontend().waits(), 0) << "batch mode waits for no key";
  ExpectBackInTextMode();
}

// Page 2 is still selected and drawn without letters, which the ActiveCount of 0 shows, but only
// page 1 reaches the printer.
TEST_F(DisplayPreview, BatchWithAnEmptyPageTwoPrintsOnce) {
  Chart("", "AB", "", true);
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 1u);
  EXPECT_EQ(p().chart.ActiveCount, 0) << "page 2 was drawn";
  EXPECT_EQ(h->frontend().waits(), 0);
  ExpectBackInTextMode();
}

TEST_F(DisplayPreview, PagesPrintedOnTheScreenKinds) {
  struct Case {
    VideoAdapter video;
    int count;
    bool lowRes;
  };
  // 200 lines: 200 x 5 + 120; every other screen the 480-line layout, 480 x 2 + 20.
  for (const Case& c : {Case{VideoAdapter::Cga, 1120, true}, Case{VideoAdapter::Ega, 980, false},
                        Case{VideoAdapter::Hercules, 980, false}, Case{VideoAdapter::Att, 980, false}}) {
    Chart("<F9><ESC>", "A", "B", false, c.video);
    ASSERT_EQ(Preview(), 0);
    auto pages = ParsePages(Printed());
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->size(), 1u);
    EXPECT_EQ((*pages)[0].count, c.count);
    EXPECT_EQ(p().display.LowResScreen(), c.lowRes);
    EXPECT_EQ(p().display.HighResScreen(), !c.lowRes);
  }
}

TEST_F(DisplayPreview, HardcopyKeysAreF9AndCapitalCOnly) {
  struct Case {
    const char* keys;
    size_t pages;
  };
  // In "cC" the small c has to be dropped without ending the preview, or the capital after it
  // would print nothing.
  for (const Case& c : {Case{"<F9><ESC>", 1}, Case{"C<ESC>", 1}, Case{"c<ESC>", 0}, Case{"cC<ESC>", 1}}) {
    Chart(c.keys, "A", "B");
    ASSERT_EQ(Preview(), 0) << c.keys;
    EXPECT_EQ(PageCount(Printed()), c.pages) << c.keys;
    EXPECT_EQ(p().display.PrinterUsed, c.pages > 0) << c.keys;
    EXPECT_EQ(h->frontend().keysLeft(), 0u) << c.keys;
    ExpectBackInTextMode();
  }
}

TEST_F(DisplayPreview, PlotterKeysAreF10AndCapitalDOnly) {
  for (const char* keys : {"<F10><ESC>", "D<ESC>"}) {
    Chart(keys, "A", "B");
    ASSERT_EQ(Preview(), 0);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(Plotted().rfind("IN;DF;DT\x03;PS4;SP1;PUPA0,7721;", 0), 0u) << keys;
  }
  Chart("d<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(Plotted(), "");
  EXPECT_EQ(h->frontend().keysLeft(), 0u) << "the lower-case d was read and thrown away";
}

TEST_F(DisplayPreview, AfterAHardcopyOnlyEscThePageKeyAndThePlotterCount) {
  // The second C is not allowed and is skipped; ESC leaves.
  Chart("CC<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 1u);
  EXPECT_EQ(h->frontend().keysLeft(), 0u);
  // After plotting only ESC and the page key: C and D are skipped.
  Chart("DCD<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 0u);
  const std::string plot = Plotted();
  EXPECT_EQ(plot.find("IN;DF;DT"), 0u);
  // The search starts at 1 to pass over the header at 0, so it would find the header of a second
  // plot.
  EXPECT_EQ(plot.find("IN;DF;DT", 1), std::string::npos) << "one plot";
  // A hardcopy then a plot on the same display.
  Chart("C<F10><ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 1u);
  EXPECT_EQ(Plotted().find("IN;DF;DT"), 0u);
}

TEST_F(DisplayPreview, ThePageKeyAfterAHardcopyShowsTheOtherPageWithTheHardcopyAllowedAgain) {
  Chart("C<PGDN>C<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  // A second C on the same display is ignored, so two printed pages show that changing the page
  // allows the hardcopy again.
  EXPECT_EQ(PageCount(Printed()), 2u);
  EXPECT_EQ(p().chart.ActiveLetters[1], 'B');
  // Q is PgDn's code, I PgUp's: page 2, page 1 again, print it.
  Chart("QIC<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 1u);
  EXPECT_EQ(p().chart.ActiveLetters[1], 'A');
  // The page key of page 2 is PgUp: PgDn there is not allowed.
  Chart("Q<PGDN><ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(p().chart.ActiveLetters[1], 'B');
  EXPECT_EQ(h->frontend().keysLeft(), 0u);
}

// Q shows the empty page, the first C ends the preview without printing, and the second C stays
// unread. No ESC is in the script.
TEST_F(DisplayPreview, HardcopyKeyOnAnEmptyPageTwoEndsThePreview) {
  Chart("QCC", "A", "");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 0u);
  EXPECT_FALSE(p().display.PrinterUsed);
  EXPECT_EQ(h->frontend().keysLeft(), 1u) << "the preview ended at the first C";
  ExpectBackInTextMode();
}

TEST_F(DisplayPreview, PageOneShownAgainStillPrintsWhenPageTwoIsEmpty) {
  Chart("QIC<ESC>", "A", "");
  ASSERT_EQ(Preview(), 0);
  EXPECT_EQ(PageCount(Printed()), 1u);
  EXPECT_EQ(h->frontend().keysLeft(), 0u);
}

TEST_F(DisplayPreview, EachDisplayIsAGraphicsPageInTheScreenLog) {
  Chart("QI<ESC>", "A", "B");
  ASSERT_EQ(Preview(), 0);
  auto snaps = h->Snapshots();
  ASSERT_EQ(snaps.size(), 4u) << "three waits and the exit";
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(snaps[static_cast<size_t>(i)].graphics);
    EXPECT_EQ(snaps[static_cast<size_t>(i)].width, 640);
    EXPECT_EQ(snaps[static_cast<size_t>(i)].height, 480);
    EXPECT_TRUE(h->FileExists(snaps[static_cast<size_t>(i)].image)) << snaps[static_cast<size_t>(i)].image;
  }
  EXPECT_FALSE(snaps[3].graphics);
  EXPECT_EQ(snaps[3].border, 1);
}

TEST_F(DisplayPreview, NoGraphicsAdapterEndsWithExitCodeOneAndTheLibrarysText) {
  Chart("<ESC>", "A", "B", false, VideoAdapter::None);
  // The capture ends before the first EXPECT, so that a failure message still reaches the real
  // output.
  testing::internal::CaptureStdout();
  const int code = Preview();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(out, "Graphics init error: " + Graphics::ErrorText(grNotDetected) + "\n");
  EXPECT_EQ(Printed(), "");
  // The single ESC is untouched: the run ended before it read a key.
  EXPECT_EQ(h->frontend().keysLeft(), 1u);
  EXPECT_EQ(p().display.Resolution, GraphicsResolution::None);
  EXPECT_FALSE(p().display.LowResScreen() || p().display.HighResScreen());
}

TEST_F(DisplayPreview, AMissingWorkFileIsTheRunTimeErrorReport) {
  Chart("<ESC>", "A", "B");
  std::filesystem::remove(h->dir() / "CURVADOR.WRK");
  // Called directly and not through Preview, so that the run-time error reaches RunErrorOf.
  auto stop = test::RunErrorOf([&] { ShowChartPreview(p()); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 2);
  EXPECT_NE(stop->detail.find("CURVADOR.WRK"), std::string::npos) << stop->detail;
  // A finished preview leaves this flag true; one stopped by the missing file leaves it false.
  EXPECT_FALSE(p().files.EraseWorkFileAtExit);
}

TEST_F(DisplayPreview, PrintPageFramesTheHardcopyWithResetAndFormFeed) {
  Chart("", "A", "B");
  Program& prog = p();
  // GraphicsStart comes first because PutPixel and PrintPage work on the graphics screen it opens.
  ASSERT_EQ(h->Run([](Program& q) {
    GraphicsStart(q.platform, q.display);
    q.platform.graphics.PutPixel(639, 0, 15);
    PrintPage(q.platform.graphics, q.platform.printer(), q.display);
  }),
            0);
  const std::string out = Printed();
  // 5 bytes of page start, 80 bands of 5 + 980 bytes and the form feed make 78806.
  ASSERT_EQ(out.size(), 2u + 3u + 80u * 985u + 1u);
  EXPECT_EQ(out.substr(0, 10), std::string("\x1B@\x1B"
                                           "A\x08\n\x1B"
                                           "L\xD4\x03",
                                           10));
  // Index 30 follows 5 bytes of page start, 5 of band header and 20 columns. The right-most pixel
  // of the top row lands there in the top bit, 128, so the picture is printed on its side with the
  // right edge first.
  EXPECT_EQ(static_cast<uint8_t>(out[2 + 3 + 5 + 20]), 128);
  EXPECT_EQ(out.back(), '\x0C');
  EXPECT_TRUE(prog.display.PrinterUsed);
}

}  // namespace
}  // namespace cv
