// The conversion run by the real program: F5 on the title screen, the two file names, then
// automatic or manual conversion; the program comes back to the title screen.
#include <gtest/gtest.h>

#include "support/curvedata_bytes.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

const char* const Example = "2 0\nPRESSURE 1\nPRESSURE 2\n0.0 1.5 20\n1.0 1.7 21.5\n";
const std::string TitleKeyLine = " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ";

// The last wait before the final ESC shows the title screen's key line on row 25.
void ExpectBackOnTitleScreen(const E2eResult& r) {
  ASSERT_GE(r.log.snapshots.size(), 2u);
  const Snapshot& last_wait = r.log.snapshots[r.log.snapshots.size() - 2];
  EXPECT_EQ(last_wait.kind, "wait");
  EXPECT_NE(last_wait.Row(25).find(TitleKeyLine), std::string::npos) << last_wait.Row(25);
}

TEST(E2eConvert, AutomaticConversionWritesEveryChartAndReturnsToTheTitle) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.TXT", Example);
  E2eResult r = run.Run("<F5>dados.txt<DOWN>saida.cvd<DOWN>S<ENTER><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  ASSERT_TRUE(run.FileExists("SAIDA.CVD"));
  std::string out = run.ReadFile("SAIDA.CVD");
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0.0f, 1.0f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2),
                 HeaderBytes("", "", 2, 2, {{"PRESSURE 1", 1.5f, 1.7f}, {"PRESSURE 2", 20, 21.5f}}, "AB", "")),
            "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({1.5f, 1.7f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({20.0f, 21.5f})), "");
  ExpectBackOnTitleScreen(r);
}

TEST(E2eConvert, EscapeInTheMiddleLeavesAValidFile) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.TXT", Example);
  // Chart 1 by hand with column 2, then ESC on the next pass.
  E2eResult r = run.Run("<F5>DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>2<ENTER><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  std::string out = run.ReadFile("SAIDA.CVD");
  ASSERT_EQ(out.size(), 4 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 2, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 1, {{"PRESSURE 2", 20, 21.5f}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({20.0f, 21.5f})), "");
  ExpectBackOnTitleScreen(r);
}

TEST(E2eConvert, MalformedTextFileStopsWithError106) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.TXT", "2 0\nA\nB\n0 1 2\n1 x 3\n");
  E2eResult r = run.Run("<F5>DADOS.TXT<DOWN>SAIDA.CVD<ENTER>");
  EXPECT_EQ(r.exitCode, 106);
  EXPECT_NE(r.stderrText.find("Runtime error 106"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("DADOS.TXT line 5"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace cv::test
