// Text-to-data-file conversion driven through the conversion form, with the curve data files
// it writes checked byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "control/conversion_form.h"
#include "support/curvedata_bytes.h"
#include "support/forms_fixture.h"

namespace cv::test {
namespace {

// Screen 3 as the conversion uses it: two file names, the mode, the chart and ten columns.
ScreenSpec ConversionScreen() {
  // Each item is a type, row, column, width and variable number. The mark of a refused item
  // appears in the cell right behind its field, so the mark cells expected further down follow
  // from these numbers: column 20 plus width 32 gives 52. Moving or widening an item here means
  // changing them too.
  ScreenSpec s;
  s.number = 3;
  s.items = {{'c', 5, 20, 32, 1}, {'c', 6, 20, 32, 2}, {'c', 7, 20, 1, 3}, {'i', 8, 20, 2, 1}};
  // Integer 1 is the chart number, so the item of curve a is integer 1 + a. The columns run from 5
  // for a = 1 to 59 for a = 10.
  for (int a = 1; a <= 10; ++a) s.items.push_back({'i', 10, 5 + 6 * (a - 1), 3, 1 + a});
  s.lines = {{1, "GERA ARQUIVO CVD"}};
  return s;
}

// Gives the name lines C1 to Cn, each with its own line end; n below 1 gives an empty string.
std::string Names(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += "C" + std::to_string(k) + "\n";
  return s;
}

// Rows x = 0, 1: column k holds k and k + 0.5.
std::string ColumnsFile(int n) {
  // For n = 2 the text is "2 0", C1, C2, "0 1 2" and "1 1.5 2.5". The lowest value of column k is
  // therefore k and the highest k + 0.5, which is what the headers expected below carry.
  std::string s = std::to_string(n) + " 0\n" + Names(n);
  for (int row = 0; row < 2; ++row) {
    s += std::to_string(row);
    for (int k = 1; k <= n; ++k) s += " " + std::to_string(k) + (row ? ".5" : "");
    s += "\n";
  }
  return s;
}

const char* const Example = "2 0\nPRESSURE 1\nPRESSURE 2\n0.0 1.5 20\n1.0 1.7 21.5\n";
// The mode item is not touched, which leaves the conversion in automatic mode. The script ends
// with ENTER and has no key for a notice, so a test that replaces a file or leaves rows out must
// add one.
const char* const Automatic = "DADOS.TXT<DOWN>SAIDA.CVD<ENTER>";

// Runs conversions on a small screen file written by the constructor. The harness is declared
// before the reference to its program because members are initialised in that order. The program
// lives as long as the test, so open files and typed names carry over from one Convert to the
// next.
class CurveDataConvert : public ::testing::Test {
 protected:
  Harness h{"", false};
  Program& p = h.program();

  CurveDataConvert() { h.WriteFile("CURVADOR.SCR", ScreenFileBytes({ConversionScreen()})); }

  // Runs the conversion `times` times with the keys; returns how it stopped, if it did.
  std::optional<StopInfo> Convert(const std::string& keys, int times = 1) {
    // The keys are queued before the run starts, and they must cover the whole of it, notices
    // included. With times above 1 the conversions follow each other inside a single run and share
    // this key queue; the first run-time error ends the loop.
    h.Type(keys);
    std::optional<StopInfo> stop;
    int code = h.Run([&](Program& pr) {
      OpenFormFiles(pr);
      for (int k = 0; k < times && !stop; ++k) stop = RunErrorOf([&] { ConvertTextFile(pr); });
    });
    // A script that ends too early shows up here as an exit code other than 0, apart from the
    // run-time error that is returned. This is an EXPECT because the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    EXPECT_EQ(code, 0) << "the key script did not fit the form";
    return stop;
  }
  std::string Output(const std::string& name = "SAIDA.CVD") const { return h.ReadFile(name); }
};

// Header of a chart with both columns of Example. Each curve has its name, lowest and highest
// value; with one point the highest value of the second curve is its first value, 20, and the
// caller passes that of the first curve in high1.
std::string ExampleHeader(int points, float high1) {
  return HeaderBytes("", "", points, 2,
                     {{"PRESSURE 1", 1.5f, high1}, {"PRESSURE 2", 20.0f, points > 1 ? 21.5f : 20.0f}}, "AB", "");
}

// Shows the layout the other tests rely on: record 0 is the directory, record 1 the x values, and
// a chart is a header record followed by one record per curve. The entry {1, 2, 3, 1} says that
// chart 1 starts at record 2 and takes 3 records, the header and two curves, so the file has 5.
TEST_F(CurveDataConvert, AutomaticModeWritesTheExampleByteForByte) {
  h.WriteFile("DADOS.TXT", Example);
  ASSERT_FALSE(Convert(Automatic));
  std::string out = Output();
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0.0f, 1.0f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), ExampleHeader(2, 1.7f)), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({1.5f, 1.7f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({20.0f, 21.5f})), "");
  // Hand-checked bits of the header: pointCount 2, scaleHigh 1 = 1.7 in single precision.
  EXPECT_EQ(WordAt(out, 2 * RecordBytes + 110), 2);
  EXPECT_EQ(BitsAt(out, 2 * RecordBytes + 154), 0x3FD9999Au);
  // The file stays open for the options form.
  EXPECT_TRUE(p.files.DataFileOpen);
  EXPECT_TRUE(p.files.DataFile.IsOpen());
  // File names are kept at the full field width of 32, filled up with blanks: 9 characters and 23
  // blanks here.
  EXPECT_EQ(p.options.DataFileName, "SAIDA.CVD" + std::string(23, ' '));
  EXPECT_EQ(p.conversion.TextFileName, "DADOS.TXT" + std::string(23, ' '));
}

TEST_F(CurveDataConvert, ManualModeTakesTheListedColumnsInRange) {
  // N fills its one-character item and moves the focus on to the chart number, so the next DOWN
  // reaches the first column item. The items then hold 3, blank, 7 and 99. The blank and the 99,
  // above the 8 columns declared, are passed over, and the curves close up: C3 and C7 become A and
  // B.
  std::string text = "8 99\n" + Names(8) + "0 1 2 3 4 5 6 7 8\n1 11 12 13 14 15 16 17 18\n";
  h.WriteFile("DADOS.TXT", text);
  ASSERT_FALSE(Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>3<DOWN><DOWN>7<DOWN>99<ENTER><ESC>"));
  std::string out = Output();
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0, 1})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 2, {{"C3", 3, 13}, {"C7", 7, 17}}, "AB", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({3, 13})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({7, 17})), "");
  // ESC closed the file and forgot its name.
  EXPECT_FALSE(p.files.DataFileOpen);
  EXPECT_FALSE(p.files.DataFile.IsOpen());
  EXPECT_EQ(p.options.DataFileName, std::string(32, ' '));
}

TEST_F(CurveDataConvert, WithoutAFinalLineBreakTheLastRowIsKept) {
  // Without the line end, and with a code 26 right behind the last number.
  for (const char* end : {"", "\x1A", "\x1A\n9 9 9\n"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    std::string text = Example;
    // Takes off the last line end, so that the end of the file or the code 26 directly touches the
    // digits of 21.5.
    text.pop_back();
    // The output of the round before must be gone: replacing a file brings a notice that waits for
    // a key, and Automatic has none for it.
    std::filesystem::remove(h.dir() / "SAIDA.CVD");
    h.WriteFile("DADOS.TXT", text + end);
    ASSERT_FALSE(Convert(Automatic));
    std::string out = Output();
    EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0.0f, 1.0f})), "");
    EXPECT_EQ(Diff(RecordOf(out, 2),
                   HeaderBytes("", "", 2, 2, {{"PRESSURE 1", 1.5f, 1.7f}, {"PRESSURE 2", 20, 21.5f}}, "AB", "")),
              "");
    EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({1.5f, 1.7f})), "");
  }
}

TEST_F(CurveDataConvert, ARealZeroIsAValueWhereverItStands) {
  // Zeros closing the last row, and a row spread over lines with blank lines between.
  h.WriteFile("DADOS.TXT", "2 0\nA\nB\n-1 0\n\n 0\n\t0 0\n\n0\n");
  ASSERT_FALSE(Convert(Automatic));
  std::string out = Output();
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({-1, 0})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 2, {{"A", 0, 0}, {"B", 0, 0}}, "AB", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({0, 0})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({0, 0})), "");
}

TEST_F(CurveDataConvert, TheNameLinesFollowTheLineOfTheSecondInteger) {
  // The names start on the line after the one that holds the second integer, wherever that is: the
  // rest of its line is dropped, and blank lines before either integer are skipped. All three
  // texts must give the same file, with one point at x = 0.
  const char* const texts[] = {
      "2 0 anything after the second integer\nA\nB\n0 1 2\n",
      "2\n5\nA\nB\n0 1 2\n",
      "\n  2\n\n\t0 rest\nA\nB\n0 1 2\n",
  };
  for (const char* text : texts) {
    std::filesystem::remove(h.dir() / "SAIDA.CVD");
    h.WriteFile("DADOS.TXT", text);
    ASSERT_FALSE(Convert(Automatic)) << text;
    std::string out = Output();
    ASSERT_EQ(out.size(), 5 * RecordBytes) << text;
    EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0})), "") << text;
    EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 1, 2, {{"A", 1, 1}, {"B", 2, 2}}, "AB", "")), "") << text;
    EXPECT_EQ(Diff(RecordOf(out, 3), CellsBytes({1})), "") << text;
    EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({2})), "") << text;
    // The program outlives the round, and the form would start with the names of this one. Closing
    // the file and blanking both names gives the next round the state of a first conversion.
    p.files.DataFile.Close();
    p.files.DataFileOpen = false;
    p.options.DataFileName = std::string(32, ' ');
    p.conversion.TextFileName = std::string(32, ' ');
  }
}

TEST_F(CurveDataConvert, Code26EndsTheData) {
  // The literal is split because a hexadecimal escape takes in as many hex digits as follow: in
  // one piece, the 2 of "2.0" would become part of the escape. The row behind code 26 must not
  // count, so two points remain.
  h.WriteFile("DADOS.TXT", std::string(Example) +
                               "\x1A"
                               "2.0 9 9\n");
  ASSERT_FALSE(Convert(Automatic));
  std::string out = Output();
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0.0f, 1.0f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), ExampleHeader(2, 1.7f)), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({20.0f, 21.5f})), "");
}

TEST_F(CurveDataConvert, AChartOfNoCurvesTakesOneRecordAndTheNextFollowsIt) {
  h.WriteFile("DADOS.TXT", Example);
  // Chart 1 with no column listed, then chart 2 (offered next) with column 1.
  ASSERT_FALSE(
      Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<ENTER>"
              "<UP><UP>N<DOWN>1<ENTER>"
              "<ESC>"));
  std::string out = Output();
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  // Chart 1 has a header and no curve records, so it takes record 2 alone and chart 2 starts at 3.
  // Its letters start again at A, whatever the chart before held.
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 1, 1}, {2, 3, 2, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 0, {}, "", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), HeaderBytes("", "", 2, 1, {{"PRESSURE 1", 1.5f, 1.7f}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({1.5f, 1.7f})), "");
}

// The columns are shared out ten to a chart: 10, 10 and 5. With a header each, the charts take 11,
// 11 and 6 records and start at 2, 2 + 11 = 13 and 13 + 11 = 24, which makes 30 records in the
// file.
TEST_F(CurveDataConvert, TwentyFiveColumnsMakeThreeCharts) {
  h.WriteFile("DADOS.TXT", ColumnsFile(25));
  ASSERT_FALSE(Convert(Automatic));
  std::string out = Output();
  ASSERT_EQ(out.size(), 30 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 11, 1}, {2, 13, 11, 1}, {3, 24, 6, 1}})), "");
  // The letters of the first five curves go into one string of the header and those of the next
  // five into the other. The 11 is the lowest value of column 11, not a scale shared by the chart.
  EXPECT_EQ(Diff(RecordOf(out, 13), HeaderBytes("", "", 2, 10,
                                                {{"C11", 11, 11.5f},
                                                 {"C12", 12, 12.5f},
                                                 {"C13", 13, 13.5f},
                                                 {"C14", 14, 14.5f},
                                                 {"C15", 15, 15.5f},
                                                 {"C16", 16, 16.5f},
                                                 {"C17", 17, 17.5f},
                                                 {"C18", 18, 18.5f},
                                                 {"C19", 19, 19.5f},
                                                 {"C20", 20, 20.5f}},
                                                "ABCDE", "FGHIJ")),
            "");
  EXPECT_EQ(Diff(RecordOf(out, 24), HeaderBytes("", "", 2, 5,
                                                {{"C21", 21, 21.5f},
                                                 {"C22", 22, 22.5f},
                                                 {"C23", 23, 23.5f},
                                                 {"C24", 24, 24.5f},
                                                 {"C25", 25, 25.5f}},
                                                "ABCDE", "")),
            "");
  EXPECT_EQ(Diff(RecordOf(out, 12), CellsBytes({10, 10.5f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 29), CellsBytes({25, 25.5f})), "");
}

TEST_F(CurveDataConvert, EscapeRightAfterCreationLeavesADirectoryOfZeros) {
  h.WriteFile("DADOS.TXT", Example);
  // The answer X is refused after the names were accepted and the output created. ESC then leaves
  // the directory record alone: no x record is there, as no chart was written.
  ASSERT_FALSE(Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>X<ENTER><ESC>"));
  EXPECT_EQ(Diff(Output(), ZeroRecord()), "");
  EXPECT_FALSE(p.files.DataFileOpen);
}

TEST_F(CurveDataConvert, BlankNamesAndBadAnswersKeepTheFormOpen) {
  h.WriteFile("DADOS.TXT", Example);
  // Blank text file name, then a file that does not exist, then a chart number outside 1..20.
  ASSERT_FALSE(Convert("<ENTER>NADA.TXT<ENTER><UP>DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<LEFT>25<ENTER><UP> 1<ENTER><ESC>"));
  // The blank and the 1 typed last fill both cells of the chart item, so nothing of the refused 25
  // stays and chart 1 is written. No column was listed, hence a chart of one record.
  std::string out = Output();
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 1, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 0, {}, "", "")), "");
}

struct Refusal {
  const char* what;
  const char* keys;                         // one conversion, ended by ESC after the refusal
  size_t keyCount;                          // keys in `keys`, an extended key counting once
  size_t enterKey;                          // the place of the refused ENTER among them, from 1
  std::vector<std::pair<int, int>> marked;  // cells of the blinking marks behind the refused items
  bool message;                             // whether the status line says the fields hold invalid data
};

// Four conversions share one run, and the snapshots of all of them stand in one list. The key
// counts of the table therefore have to match the scripts exactly: in the second case 8 letters,
// DOWN, 9 letters and ENTER make the refused ENTER key 19, and ESC key 20. One key wrong shifts
// every case behind it.
TEST_F(CurveDataConvert, RefusedItemsAreMarkedAndOnlyFailedFilesAndAnswersChangeTheStatus) {
  const std::string invalid = " Os Campos Indicados Contem Dados Invalidos ";
  const std::string keyLine = " <ESC> - Retorna, <ENTER> - Processa, <F1> - Ajuda ";
  const Refusal cases[] = {
      {"blank names", "<ENTER><ESC>", 2, 1, {{5, 52}, {6, 52}}, false},
      {"text file not found", "NADA.TXT<DOWN>SAIDA.CVD<ENTER><ESC>", 20, 19, {{5, 52}}, true},
      {"answer other than S or N", "DADOS.TXT<DOWN>SAIDA.CVD<DOWN>X<ENTER><ESC>", 23, 22, {{7, 21}}, true},
      // SAIDA.CVD of the case before is replaced: a key takes the notice away.
      {"chart number 25", "DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<LEFT>25<ENTER><ESC><ENTER>", 27, 25, {{8, 22}}, true},
  };
  h.WriteFile("DADOS.TXT", Example);
  std::string keys;
  for (const Refusal& c : cases) keys += c.keys;
  ASSERT_FALSE(Convert(keys, static_cast<int>(std::size(cases))));
  // One wait per key: the wait after key m is snapshot m.
  auto snaps = h.Snapshots();
  // The cell right of each field: 20 + 32 for the two names, 20 + 1 for the mode and 20 + 2 for
  // the chart number.
  const std::vector<std::pair<int, int>> markCells = {{5, 52}, {6, 52}, {7, 21}, {8, 22}};
  size_t before = 0;
  for (const Refusal& c : cases) {
    ASSERT_GT(snaps.size(), before + c.enterKey) << c.what;
    // Snapshot 0 is the wait before the first key. For the second case 2 keys went before, so the
    // wait after its ENTER is snapshot 2 + 19 = 21.
    const Snapshot& after = snaps[before + c.enterKey];
    for (const auto& [row, col] : markCells) {
      // The four cells are checked in each case, so a mark on an item that should not have one
      // fails as well as a missing mark.
      bool expected = std::find(c.marked.begin(), c.marked.end(), std::make_pair(row, col)) != c.marked.end();
      EXPECT_EQ(after.Attribute(row, col) == 0x87, expected) << c.what << " " << row << "," << col;
    }
    // Blank names are marked while the status line keeps the key help; the message belongs to a
    // file that failed or a bad answer.
    EXPECT_NE(after.RowCp437(25).find(c.message ? invalid : keyLine), std::string::npos) << c.what << after.Row(25);
    before += c.keyCount;
  }
}

// In the chart item one digit moves the focus on to the first column item, so "N3" and then "1"
// mean chart 3 with column 1. Chart 3 is written first and takes records 2 to 4; chart 1 follows
// at 5, since records go by the order of writing and not by chart number.
TEST_F(CurveDataConvert, ChartWhoseNeighbourWasNotWrittenGoesBehindTheRecordsInUse) {
  h.WriteFile("DADOS.TXT", ColumnsFile(3));
  ASSERT_FALSE(
      Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N3"
              "1<DOWN>2<ENTER>"
              "<UP><UP>N1"
              "3<ENTER>"
              "<ESC>"));
  std::string out = Output();
  ASSERT_EQ(out.size(), 7 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 5, 2, 1}, {3, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({0, 1})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 2, {{"C1", 1, 1.5f}, {"C2", 2, 2.5f}}, "AB", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), CellsBytes({2, 2.5f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 5), HeaderBytes("", "", 2, 1, {{"C3", 3, 3.5f}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 6), CellsBytes({3, 3.5f})), "");
}

// Chart 1 first takes records 2 and 3, and chart 2 records 4 and 5. Written again with two curves,
// chart 1 needs 3 records and would run into chart 2, so it moves to 6. The directory no longer
// points to records 2 and 3, but they still count in the size of 9.
TEST_F(CurveDataConvert, ChartWrittenAgainWithMoreCurvesGoesBehind) {
  h.WriteFile("DADOS.TXT", ColumnsFile(3));
  ASSERT_FALSE(
      Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>1<ENTER>"
              "<UP><UP>N<DOWN>2<ENTER>"
              "<UP><UP>N1"
              "1<DOWN>3<ENTER>"
              "<ESC>"));
  std::string out = Output();
  ASSERT_EQ(out.size(), 9 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 6, 3, 1}, {2, 4, 2, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), HeaderBytes("", "", 2, 1, {{"C2", 2, 2.5f}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 5), CellsBytes({2, 2.5f})), "");
  EXPECT_EQ(Diff(RecordOf(out, 6), HeaderBytes("", "", 2, 2, {{"C1", 1, 1.5f}, {"C3", 3, 3.5f}}, "AB", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 8), CellsBytes({3, 3.5f})), "");
}

// One curve needs 2 records where the chart had 3, so it stays at record 2 and its count drops to
// 2. The single curve in the header also shows that column 2, listed the first time, does not
// linger in the form.
TEST_F(CurveDataConvert, ChartWrittenAgainWithFewerCurvesKeepsItsPlace) {
  h.WriteFile("DADOS.TXT", ColumnsFile(3));
  ASSERT_FALSE(
      Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>1<DOWN>2<ENTER>"
              "<UP><UP>N1"
              "3<ENTER>"
              "<ESC>"));
  std::string out = Output();
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 2, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 1, {{"C3", 3, 3.5f}}, "A", "")), "");
}

// The second ENTER comes without a new N, so chart 2 is made in automatic mode. Its columns follow
// from the chart number, not from what chart 1 used: they start at 11 and end at 12, the last one
// declared, although a chart has room for ten.
TEST_F(CurveDataConvert, AutomaticModeNeverReadsAColumnAboveN) {
  h.WriteFile("DADOS.TXT", ColumnsFile(12));
  ASSERT_FALSE(
      Convert("DADOS.TXT<DOWN>SAIDA.CVD<DOWN>N<DOWN>5<ENTER>"
              "<ENTER>"));
  std::string out = Output();
  ASSERT_EQ(out.size(), 7 * RecordBytes);
  EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 2, 1}, {2, 4, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(out, 4), HeaderBytes("", "", 2, 2, {{"C11", 11, 11.5f}, {"C12", 12, 12.5f}}, "AB", "")), "");
}

// The 205 columns would need 21 charts. Twenty are written, with 2 + 20 * 11 = 222 records, and
// columns 201 to 205 are left out; the last record, 221, holds column 200.
TEST_F(CurveDataConvert, MoreThanTwentyChartsOfColumnsStopAtChartTwenty) {
  h.WriteFile("DADOS.TXT", ColumnsFile(205));
  ASSERT_FALSE(Convert(Automatic));
  std::string out = Output();
  ASSERT_EQ(out.size(), 222 * RecordBytes);
  std::string dir = ZeroRecord();
  // The directory has 20 words of start records, 20 words of record counts from byte 40 and 20
  // single bytes from byte 80. Chart 20, n = 19, starts at 2 + 11 * 19 = 211.
  for (size_t n = 0; n < 20; ++n) {
    PutWord(dir, 2 * n, 2 + 11 * static_cast<int>(n));
    PutWord(dir, 40 + 2 * n, 11);
    dir[80 + n] = 1;
  }
  EXPECT_EQ(Diff(RecordOf(out, 0), dir), "");
  EXPECT_EQ(Diff(RecordOf(out, 221), CellsBytes({200, 200.5f})), "");
}

TEST_F(CurveDataConvert, LongFilesKeepTheFirst1535RowsAndLongNamesAreCut) {
  std::string text = "1 0\n" + std::string(60, 'L') + "\n";
  for (int row = 1; row <= 1600; ++row) text += std::to_string(row) + " " + std::to_string(-row) + "\n";
  h.WriteFile("DADOS.TXT", text);
  // A key for the notice of the rows left out.
  ASSERT_FALSE(Convert(std::string(Automatic) + "<ENTER>"));
  std::string out = Output();
  std::string x = ZeroRecord(), y = ZeroRecord();
  for (size_t j = 0; j < 1535; ++j) {
    PutSingle(x, 4 * j, static_cast<float>(j + 1));
    PutSingle(y, 4 * j, -static_cast<float>(j + 1));
  }
  EXPECT_EQ(Diff(RecordOf(out, 1), x), "");
  // The name of 60 letters is cut to 55. The lowest value is -1535 and not -1600: the scale comes
  // from the rows kept, not from those read.
  EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 1535, 1, {{std::string(55, 'L'), -1535, -1}}, "A", "")), "");
  EXPECT_EQ(Diff(RecordOf(out, 3), y), "");
}

TEST_F(CurveDataConvert, ColumnCountBelowOneGivesNoCurves) {
  // With no columns there are no name lines, and each number is a row holding just its x. A count
  // of -3 is treated like 0, so both texts give the directory, two x values and an empty header.
  for (const char* text : {"0 0\n1\n2\n", "-3 7\n1\n2\n"}) {
    h.WriteFile("DADOS.TXT", text);
    // The second replaces the file of the first: a key takes the notice away.
    const bool replacing = std::filesystem::exists(h.dir() / "SAIDA.CVD");
    ASSERT_FALSE(Convert(std::string(Automatic) + (replacing ? "<ENTER>" : ""))) << text;
    std::string out = Output();
    ASSERT_EQ(out.size(), 3 * RecordBytes) << text;
    EXPECT_EQ(Diff(RecordOf(out, 0), DirectoryBytes({{1, 2, 1, 1}})), "");
    EXPECT_EQ(Diff(RecordOf(out, 1), CellsBytes({1, 2})), "");
    EXPECT_EQ(Diff(RecordOf(out, 2), HeaderBytes("", "", 2, 0, {}, "", "")), "");
    p.files.DataFile.Close();
    p.files.DataFileOpen = false;
    p.options.DataFileName = std::string(32, ' ');
    p.conversion.TextFileName = std::string(32, ' ');
  }
}

TEST_F(CurveDataConvert, ASecondConversionWritesTheFileItNames) {
  h.WriteFile("DADOS.TXT", Example);
  // The second script goes straight past the text file item, which still holds DADOS.TXT from the
  // first conversion.
  ASSERT_FALSE(Convert(std::string("DADOS.TXT<DOWN>PRIMEIRO.CVD<ENTER>") + "<DOWN>SEGUNDOS.CVD<ENTER>", 2));
  std::string first = Output("PRIMEIRO.CVD");
  EXPECT_EQ(Diff(first, Output("SEGUNDOS.CVD")), "");
  EXPECT_EQ(Diff(RecordOf(first, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(first.size(), 5 * RecordBytes);
  // The open data file and the name in the options now belong to the second output, while the
  // first is complete on disk.
  EXPECT_EQ(p.files.DataFile.name(), "SEGUNDOS.CVD");
  EXPECT_EQ(p.options.DataFileName, "SEGUNDOS.CVD" + std::string(20, ' '));
}

TEST_F(CurveDataConvert, EscapeBeforeAcceptingLeavesTheEarlierFileAlone) {
  h.WriteFile("DADOS.TXT", Example);
  // The ESC is the first key of the second conversion, before any name is accepted. Unlike an ESC
  // after the output was created, it neither closes the open file nor clears its name.
  ASSERT_FALSE(Convert("DADOS.TXT<DOWN>PRIMEIRO.CVD<ENTER><ESC>", 2));
  std::string first = Output("PRIMEIRO.CVD");
  EXPECT_EQ(Diff(RecordOf(first, 0), DirectoryBytes({{1, 2, 3, 1}})), "");
  EXPECT_EQ(Diff(RecordOf(first, 2), ExampleHeader(2, 1.7f)), "");
  EXPECT_TRUE(p.files.DataFile.IsOpen());
  EXPECT_EQ(p.options.DataFileName, "PRIMEIRO.CVD" + std::string(20, ' '));
}

// The line counts from 1 and is the one the error detail has to name.
struct Malformed {
  const char* what;
  const char* text;
  int code;
  int line;
};

TEST_F(CurveDataConvert, MalformedTextFilesStopWithTheFileAndLine) {
  const Malformed cases[] = {
      {"missing value in the last row", "2 0\nA\nB\n0 1 2\n1 1.5\n", 100, 5},
      {"missing value inside", "2 0\nA\nB\n0 1 2\n1 3\n2 4 5\n", 100, 5},  // the line of the short row
      {"letters among numbers", "2 0\nA\nB\n0 1 2\n1 x 3\n", 106, 5},
      {"empty file", "", 100, 1},
      {"name where the second integer goes", "2\nA\nB\n0 1 2\n", 106, 2},
      {"second integer missing", "2\n", 100, 2},
      {"word on line 1", "abc 0\nA\n", 106, 1},
      {"name lines missing", "3 0\nA\n", 100, 3},
      {"number too large for single precision", "1 0\nA\n0 1e50\n", 106, 3},
  };
  for (const Malformed& c : cases) {
    std::filesystem::remove(h.dir() / "SAIDA.CVD");
    h.WriteFile("DADOS.TXT", c.text);
    auto stop = Convert(Automatic);
    ASSERT_TRUE(stop.has_value()) << c.what;
    EXPECT_EQ(stop->code, c.code) << c.what << ": " << stop->detail;
    EXPECT_NE(stop->detail.find("DADOS.TXT line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << stop->detail;
    // Nothing in the output claims a chart.
    if (std::filesystem::exists(h.dir() / "SAIDA.CVD")) {
      // The first 100 bytes are the whole directory, 40 + 40 + 20; zeros there mean that no chart
      // has a place. The minimum keeps the comparison within a shorter file.
      std::string out = Output();
      EXPECT_EQ(Diff(out.substr(0, std::min<size_t>(out.size(), 100)),
                     std::string(std::min<size_t>(out.size(), 100), '\0')),
                "")
          << c.what;
    }
    // A stopped conversion need not leave a file open, so the close depends on it; the flag and
    // the names are reset either way for the next case.
    if (p.files.DataFile.IsOpen()) p.files.DataFile.Close();
    p.files.DataFileOpen = false;
    p.options.DataFileName = std::string(32, ' ');
    p.conversion.TextFileName = std::string(32, ' ');
  }
}

}  // namespace
}  // namespace cv::test
