// curvador-data import: the program's own conversion run in-process gives the very bytes that
// F5 gives, and an export of a converted file imports back to the same file.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/datatool_support.h"
#include "support/temp_dir.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

struct ImportCase {
  const char* what;
  int columns, rows;
};

// One chart, two charts (the second short), three charts, no curve at all, and more rows than
// a chart holds.
const ImportCase Cases[] = {
    {"one chart", 3, 12}, {"two charts", 12, 40}, {"three charts", 25, 7}, {"x only", 0, 5}, {"rows cut", 2, 1600}};

TEST(DatatoolImport, AConversionFormatTextGivesTheBytesOfF5) {
  for (const ImportCase& c : Cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    const std::string text = ConversionText(c.columns, c.rows, static_cast<unsigned>(c.columns * 100 + c.rows));
    const std::string reference = ConvertWithF5(run, "DADOS.TXT", text, "F5.CVD", c.rows > 1535);
    ASSERT_FALSE(reference.empty());
    // In another folder, without the resource files there: the installed ones are taken.
    TempDir other;
    WriteBytes(other.path() / "dados.txt", text);
    std::vector<std::string> args{"import", "dados.txt", "novo.cvd"};
    if (c.rows > 1535) {
      ToolResult refused = RunDataTool(args, other.path());
      EXPECT_EQ(refused.exitCode, 1);
      EXPECT_NE(refused.err.find("dados.txt: 1600 linhas lidas, 65 ignoradas"), std::string::npos) << refused.err;
      EXPECT_FALSE(fs::exists(other.path() / "novo.cvd"));
      args.push_back("--truncate");
    }
    ToolResult r = RunDataTool(args, other.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadBytes(other.path() / "novo.cvd"), reference);
    EXPECT_EQ(FolderEntries(other.path()), (std::set<std::string>{"dados.txt", "novo.cvd"}));
  }
}

TEST(DatatoolImport, ExportThenImportGivesTheSameFile) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string original = ConvertWithF5(run, "DADOS.TXT", ConversionText(23, 30, 7), "ORIG.CVD");
  ASSERT_FALSE(original.empty());
  // Every chart in one table, as CSV, as TSV and through standard input and output.
  for (const char* format : {"csv", "tsv"}) {
    SCOPED_TRACE(format);
    const std::string table = std::string("all.") + format, copy = std::string("COPY-") + format + ".CVD";
    ToolResult e = RunDataTool({"export", "ORIG.CVD", "--all", "-o", table}, run.dir());
    ASSERT_EQ(e.exitCode, 0) << e.err;
    ToolResult i = RunDataTool({"import", table, copy}, run.dir());
    ASSERT_EQ(i.exitCode, 0) << i.err;
    EXPECT_TRUE(run.ReadFile(copy) == original);
  }
  ToolResult e = RunDataTool({"export", "-", "--all"}, run.dir(), original);
  ASSERT_EQ(e.exitCode, 0) << e.err;
  ToolResult i = RunDataTool({"import", "-", "-"}, run.dir(), e.out);
  ASSERT_EQ(i.exitCode, 0) << i.err;
  EXPECT_TRUE(i.out == original);

  // One chart's table holds the same singles as the file's records.
  ToolResult one = RunDataTool({"export", "ORIG.CVD", "--chart", "3"}, run.dir());
  ASSERT_EQ(one.exitCode, 0) << one.err;
  run.WriteFile("three.csv", one.out);
  ToolResult back = RunDataTool({"import", "three.csv", "THREE.CVD"}, run.dir());
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const std::string three = run.ReadFile("THREE.CVD");
  // Chart 3 of the original lies behind charts 1 and 2 (11 records each): header 24, curves 25..27.
  for (int j = 1; j <= 30; ++j) {
    EXPECT_EQ(CellOf(three, 1, j), CellOf(original, 1, j)) << j;
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(CellOf(three, 2 + k, j), CellOf(original, 24 + k, j)) << j << " " << k;
  }
}

TEST(DatatoolImport, AnExistingFileIsReplacedOnlyWithForce) {
  TempDir dir;
  WriteBytes(dir.path() / "a.csv", "x,A\n1,2\n2,3\n");
  WriteBytes(dir.path() / "OLD.CVD", "old");
  ToolResult refused = RunDataTool({"import", "a.csv", "OLD.CVD"}, dir.path());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("OLD.CVD: the file exists (--force replaces it)"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadBytes(dir.path() / "OLD.CVD"), "old");
  ToolResult forced = RunDataTool({"import", "--force", "a.csv", "OLD.CVD"}, dir.path());
  ASSERT_EQ(forced.exitCode, 0) << forced.err;
  EXPECT_EQ(fs::file_size(dir.path() / "OLD.CVD"), 4u * 6144);
  EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"a.csv", "OLD.CVD"}));
}

TEST(DatatoolImport, ABadTableIsRefusedNamingItsLineAndNothingIsWritten) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"x,A,B\n1,2,3\n2,3\n", "t.txt line 3: 2 values where the header has 3 columns"},
      {"x,A\n1,2\n2,abc\n", "t.txt line 3, column 2: 'abc' is not a number"},
      {"x A\n1 2\n2 1e39\n", "t.txt line 3, column 2: '1e39' is not a number"},
      {"x,\"A\tB\"\n1,2\n", "t.txt line 1, column 2: the name \"A\tB\" holds a control character"},
      // The program's own format: its conversion stops with the program's error, naming the file.
      {"2 0\nA\nB\n0 1 2\n1 x 3\n",
       "t.txt: the conversion stops: Runtime error 106: t.txt line 5: 'x' is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    WriteBytes(dir.path() / "t.txt", c.text);
    WriteBytes(dir.path() / "T.CVD", "kept");
    ToolResult r = RunDataTool({"import", "--force", "t.txt", "T.CVD"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(dir.path() / "T.CVD"), "kept");
    EXPECT_EQ(FolderEntries(dir.path()), (std::set<std::string>{"t.txt", "T.CVD"}));
  }
}

TEST(DatatoolImport, TablesOfEveryKindGiveTheFileF5MakesOfTheirValues) {
  // Two curves as CSV (with a spreadsheet's byte order mark, line ends and quoted names), TSV
  // and blank-separated columns, each beside the program's own format of the same values.
  struct Case {
    const char* what;
    const char* table;
    const char* conversion;
  } cases[] = {
      {"csv", "\xEF\xBB\xBFx,\"VAZAO, m3/h\",\"ALTURA \"\"H\"\"\"\r\n0,1.5,-2\r\n0.5, 1000 ,7.25\r\n",
       "2 0\nVAZAO, m3/h\nALTURA \"H\"\n0 1.5 -2\n0.5 1e3 7.25\n"},
      {"tsv", "x\tVAZAO, m3/h\tALTURA\n0\t1.50\t-2\n.5\t1e3\t7.250\n\n",
       "2 0\nVAZAO, m3/h\nALTURA\n0 1.5 -2\n0.5 1000 7.25\n"},
      {"columns", "x   VAZAO \"ALTURA H\"\n 0  1.5 -2\n 0.5 1000 7.25\n",
       "2 0\nVAZAO\nALTURA H\n0 1.5 -2\n0.5 1000 7.25\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    const std::string reference = ConvertWithF5(run, "REF.TXT", c.conversion, "REF.CVD");
    ASSERT_FALSE(reference.empty());
    run.WriteFile("t.txt", c.table);
    ToolResult r = RunDataTool({"import", "t.txt", "T.CVD"}, run.dir());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(run.ReadFile("T.CVD") == reference);
  }
}

TEST(DatatoolImport, MoreThan200CurveColumnsAreRefused) {
  TempDir dir;
  std::string header = "x";
  for (int k = 1; k <= 201; ++k) header += ",C" + std::to_string(k);
  WriteBytes(dir.path() / "wide.csv", header + "\n");
  ToolResult r = RunDataTool({"import", "wide.csv", "W.CVD"}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("201 curve columns; a file holds at most 200"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cv::test
