// The real program from its start: the title screen, reloading the resources, and the exit.
#include <gtest/gtest.h>

#include <string>

#include "control_files.h"
#include "support/e2e.h"

namespace cv {
namespace {

using test::E2eResult;
using test::E2eRun;
using test::Snapshot;
namespace tf = testfiles;

// The blanks at both ends belong to the text: they count in its 71 characters and are coloured
// with it.
const std::string TitleKeyLine = " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ";

// An ASSERT that fails here leaves only this helper, and the calling test goes on to its next
// check.
void ExpectTitleScreen(const Snapshot& s) {
  ASSERT_EQ(s.kind, "wait");
  ASSERT_FALSE(s.graphics);
  EXPECT_FALSE(s.cursorOn);
  EXPECT_EQ(s.border, 1);
  // Offset 69 is column 70, so the blank and the ten letters fill columns 70 to 80, up to the
  // right edge.
  EXPECT_EQ(s.RowCp437(1).substr(69, 11), " SULENERGIA");
  bool codeShown = false;
  // The code may stand on any row between the top line and the key line, so moving it within the
  // picture breaks nothing here.
  for (int row = 2; row <= 24; ++row)
    codeShown = codeShown || s.Row(row).find("SULENERGIA-PQT-002-12.93") != std::string::npos;
  EXPECT_TRUE(codeShown);
  // 71 characters centred on row 25 from column (81 - 71) / 2 = 5, black on grey.
  EXPECT_EQ(s.RowCp437(25), std::string(4, ' ') + TitleKeyLine + std::string(5, ' '));
  for (int col = 1; col <= 80; ++col)
    EXPECT_EQ(s.Attribute(25, col), col >= 5 && col <= 75 ? 0x70 : 0x1F) << "column " << col;
}

void ExpectBlankGreyExit(const Snapshot& s) {
  ASSERT_EQ(s.kind, "exit");
  EXPECT_EQ(s.number, 0);
  EXPECT_FALSE(s.graphics);
  EXPECT_TRUE(s.cursorOn);
  EXPECT_EQ(s.border, 0);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(s.Row(row), std::string(80, ' ')) << "row " << row;
    // ASSERT stops at the first wrong cell; EXPECT could report up to 25 x 80 = 2000 of them.
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(s.Attribute(row, col), 0x07) << row << "," << col;
  }
}

TEST(E2eTitle, TitleScreenShowsCodeFirmNameAndKeyLine) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  E2eResult r = run.Run("<ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  // One wait on the title screen, then the exit.
  ASSERT_EQ(r.log.snapshots.size(), 2u);
  ExpectTitleScreen(r.log.snapshots[0]);
  ExpectBlankGreyExit(r.log.snapshots[1]);
}

TEST(E2eTitle, TwentyReloadsThenEscEndsNormally) {
  E2eRun run;
  std::string keys;
  for (int k = 0; k < 20; ++k) keys += "<F3>";
  E2eResult r = run.Run(keys + "<ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
  // The first title wait, one more after each of the 20 reloads, and the exit: 1 + 20 + 1 = 22.
  // The loop below takes indexes 0 to 20, the exit is index 21.
  ASSERT_EQ(r.log.snapshots.size(), 22u);
  for (int k = 0; k < 21; ++k) ExpectTitleScreen(r.log.snapshots[static_cast<size_t>(k)]);
  ExpectBlankGreyExit(r.log.snapshots.back());
}

TEST(E2eTitle, MissingScreenFileStopsWithError2) {
  E2eRun run(false);
  // Without this the program would fall back to the installed copies found from its own path and
  // start normally.
  run.SetEnvironment("CURVADOR_SHARE", (run.dir() / "no installed copies").string());
  E2eResult r = run.Run("<ESC>");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.stderrText.find("CURVADOR.SCR"), std::string::npos) << r.stderrText;
}

std::string OneChartFile() {
  tf::ChartSpec c;
  c.number = 1;
  c.curves = {{1.0f, 2.0f}, {4.0f, 3.0f}};
  c.low = {0.0f, 0.0f};
  c.high = {5.0f, 5.0f};
  return tf::CurveDataFile({0.0f, 1.0f}, {c});
}

TEST(E2eTitle, EscErasesTheWorkFileThisRunWrote) {
  // Title, options (file name), the chart form (ESC), the options form again (ESC).
  E2eRun run;
  run.WriteFile("DADOS.CVD", OneChartFile());
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ESC><ESC>");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
  EXPECT_TRUE(run.FileExists("DADOS.CVD"));
  ASSERT_FALSE(r.log.snapshots.empty());
  ExpectBlankGreyExit(r.log.snapshots.back());
}

TEST(E2eTitle, WorkFileStaysWhileTheProgramRuns) {
  // The same keys without the last ESC: the script ends on the options form.
  E2eRun run;
  run.WriteFile("DADOS.CVD", OneChartFile());
  E2eResult r = run.Run("<ENTER>DADOS.CVD<ENTER><ESC>");
  // 254 is the end of a script that runs out of keys while the program still waits, so the erasing
  // done on a normal exit has not happened.
  EXPECT_EQ(r.exitCode, 254);
  ASSERT_TRUE(run.FileExists("CURVADOR.WRK"));
  EXPECT_EQ(run.ReadFile("CURVADOR.WRK").size(), 3 * tf::RecordBytes);
}

TEST(E2eTitle, EscKeepsAWorkFileThisRunDidNotWrite) {
  E2eRun run;
  run.WriteFile("CURVADOR.WRK", "anterior");
  E2eResult r = run.Run("<ESC>");
  EXPECT_EQ(r.exitCode, 0);
  // Comparing the content catches an overwritten file as well as an erased one.
  EXPECT_EQ(run.ReadFile("CURVADOR.WRK"), "anterior");
}

}  // namespace
}  // namespace cv
