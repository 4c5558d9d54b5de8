// The text that comes in, as the real programs take it: text files and tables made by today's
// tools (no line end after the last row, UTF-8 and Windows-1252 names, a Brazilian spreadsheet's
// CSV, a table without a header row), converted by F5 through a key script and by
// curvador-data import, and read back with curvador-data export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/curvedata_bytes.h"
#include "support/datatool_support.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

const std::string Automatic = "<DOWN>SAIDA.CVD<DOWN>S<ENTER>";

// F5 of `text` as DADOS.TXT into SAIDA.CVD in a run of its own, with the program's options.
E2eResult ConvertByF5(E2eRun& run, const std::string& text, const std::vector<std::string>& options = {},
                      const std::string& afterNotices = "") {
  run.WriteFile("DADOS.TXT", text);
  return run.Run("<F5>DADOS.TXT" + Automatic + afterNotices + "<ESC>", options);
}

TEST(E2eTextInput, TheLastRowWithoutALineEndIsKeptByF5AndImport) {
  const std::string text = "2 0\r\nA\r\nB\r\n0 1.5 20\r\n1 1.7 21.5";
  E2eRun run;
  ASSERT_TRUE(run.resources());
  E2eResult r = ConvertByF5(run, text);
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  const std::string f5 = run.ReadFile("SAIDA.CVD");
  EXPECT_EQ(Diff(RecordOf(f5, 1), CellsBytes({0, 1})), "");
  EXPECT_EQ(Diff(RecordOf(f5, 2), HeaderBytes("", "", 2, 2, {{"A", 1.5f, 1.7f}, {"B", 20, 21.5f}}, "AB", "")), "");
  EXPECT_EQ(Diff(RecordOf(f5, 3), CellsBytes({1.5f, 1.7f})), "");
  EXPECT_EQ(Diff(RecordOf(f5, 4), CellsBytes({20, 21.5f})), "");
  // The same text imported, and the same values as a CSV without its last line end.
  run.WriteFile("t.txt", text);
  run.WriteFile("t.csv", "x,A,B\r\n0,1.5,20\r\n1,1.7,21.5");
  for (const char* input : {"t.txt", "t.csv"}) {
    SCOPED_TRACE(input);
    ToolResult i = RunDataTool({"import", "--force", input, "I.CVD"}, run.dir());
    ASSERT_EQ(i.exitCode, 0) << i.err;
    EXPECT_EQ(i.err, "");
    EXPECT_TRUE(run.ReadFile("I.CVD") == f5);
  }
}

TEST(E2eTextInput, AShortRowIsReportedOnItsOwnLine) {
  // Rows one to a line: row 3 (line 6) lacks a number, which the numbers only show at the end.
  std::string text = "2 0\nA\nB\n0 1 2\n1 2 3\n2 3\n";
  for (int r = 3; r < 50; ++r) text += std::to_string(r) + " 1 2\n";
  E2eRun run;
  ASSERT_TRUE(run.resources());
  E2eResult r = ConvertByF5(run, text);
  EXPECT_EQ(r.exitCode, 100) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "Runtime error 100: DADOS.TXT line 6: row 3 has 2 of its 3 numbers"))
      << r.stderrText;
  run.WriteFile("t.txt", text);
  ToolResult i = RunDataTool({"import", "t.txt", "I.CVD"}, run.dir());
  EXPECT_EQ(i.exitCode, 1);
  EXPECT_TRUE(Contains(i.err, "t.txt line 6: row 3 has 2 of its 3 numbers")) << i.err;
}

}  // namespace
}  // namespace cv::test
