// The text that comes in, as the real programs take it: text files and tables made by today's
// tools (no line end after the last row, UTF-8 and Windows-1252 names, a Brazilian spreadsheet's
// CSV, a table without a header row), converted by F5 through a key script and by
// curvador-data import, and read back with curvador-data export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/curvedata_bytes.h"
#include "support/datatool_support.h"
#include "support/fault_files.h"
#include "support/temp_dir.h"
#if defined(CURVADOR_TERMINAL_MODULE) && defined(CURVADOR_HAVE_VTERM)
#include "support/terminal_run.h"
#endif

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

// The names of a header record, each as its 55 stored bytes without the trailing blanks.
std::vector<std::string> StoredNames(const std::string& file, int headerRecord, int curves) {
  std::vector<std::string> names;
  const std::string header = RecordOf(file, headerRecord);
  for (int a = 1; a <= curves; ++a) {
    std::string name = header.substr(CurveNameOffset + CurveNameLength * static_cast<size_t>(a - 1), CurveNameLength);
    names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
  return names;
}

struct EncodedFile {
  const char* what;
  std::string text;  // the names' lines
  std::vector<std::string> options;
  std::vector<std::string> stored;  // code page 437
  std::string notice;               // UTF-8, empty for none
};

TEST(E2eTextInput, NamesAreReadInTheirEncodingAndStoredInCodePage437) {
  const std::string rows = "0 1 2 3\n1 2 3 4\n";
  const EncodedFile cases[] = {
      {"UTF-8",
       "3 0\nVAZÃO (m³/h)\nEficiência ç é ü ²\nPressão\n",
       {},
       {"VAZAO (m3/h)", "Efici\x88ncia \x87 \x82 \x81 \xFD", "Pressao"},
       "DADOS.TXT: 2 nomes alterados, o primeiro: VAZAO (m3/h)"},
      {"UTF-8 with a byte order mark, CRLF",
       "\xEF\xBB\xBF"
       "3 0\r\nA\r\nB\r\nMedição\r\n",
       {},
       {"A", "B",
        "Medi\x87"
        "ao"},
       "DADOS.TXT: 1 nome alterado: Mediçao"},
      {"code page 437, as the program writes",
       "3 0\nMEDI\x87\x8B"
       "ES\n\xC9\xCD\xBB\nA\n",
       {},
       {"MEDI\x87\x8B"
        "ES",
        "\xC9\xCD\xBB", "A"},
       ""},
      {"Windows-1252 read as code page 437 unless told", "3 0\nVAZ\xC3O\nA\nB\n", {}, {"VAZ\xC3O", "A", "B"}, ""},
      {"Windows-1252",
       "3 0\nVAZ\xC3O (m\xB3/h)\nEFICI\xCANCIA \x96 \xE7\nA\n",
       {"--text-encoding=cp1252"},
       {"VAZAO (m3/h)", "EFICIENCIA ? \x87", "A"},
       "DADOS.TXT: 2 nomes alterados, o primeiro: VAZAO (m3/h)"},
      {"code page 850",
       "3 0\nVAZ\xC7O\n\x80\x87\nA\n",
       {"--text-encoding=cp850"},
       {"VAZAO", "\x80\x87", "A"},
       "DADOS.TXT: 1 nome alterado: VAZAO"},
      // A name longer than the notice's room is cut in it, not in the file.
      {"a long name",
       "3 0\nÃ" + std::string(60, 'x') + "\nA\nB\n",
       {},
       {"A" + std::string(54, 'x'), "A", "B"},
       "DADOS.TXT: 1 nome alterado: A" + std::string(38, 'x')},
  };
  for (const EncodedFile& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    E2eResult r = ConvertByF5(run, c.text + rows, c.options, c.notice.empty() ? "" : " ");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.stderrText, c.notice.empty() ? "" : "curvador: " + c.notice + "\n");
    const std::string file = run.ReadFile("SAIDA.CVD");
    EXPECT_EQ(StoredNames(file, 2, 3), c.stored);
    if (c.notice.empty()) continue;
    // The status line shows it with the prompt for a key.
    bool shown = false;
    for (const Snapshot& s : r.log.snapshots) shown = shown || Contains(s.Row(25), c.notice + " - Tecle Algo");
    EXPECT_TRUE(shown) << c.notice;
  }
}

// The file F5 makes of `text` (the program run with `options`), and whether it showed a notice.
std::string FileOfF5(const std::string& text, const std::vector<std::string>& options = {}) {
  E2eRun run;
  EXPECT_TRUE(run.resources());
  // A notice waits for a key: a blank takes it away, and on the title screen a blank is nothing.
  E2eResult r = ConvertByF5(run, text, options, "  ");
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  return run.FileExists("SAIDA.CVD") ? run.ReadFile("SAIDA.CVD") : std::string();
}

// The file import makes of `text` given as t.txt with `options`; the test fails unless it ends well.
std::string FileOfImport(const std::string& text, const std::vector<std::string>& options = {},
                         std::string* err = nullptr) {
  TempDir dir;
  WriteBytes(dir.path() / "t.txt", text);
  std::vector<std::string> args{"import", "t.txt", "T.CVD"};
  args.insert(args.end(), options.begin(), options.end());
  ToolResult r = RunDataTool(args, dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (err) *err = r.err;
  return r.exitCode == 0 ? ReadBytes(dir.path() / "T.CVD") : std::string();
}

std::string ManyRows(int rows, const char* lineEnd) {
  std::string text;
  for (int r = 0; r < rows; ++r)
    text += std::to_string(r) + " " + std::to_string(r * 0.5) + " -" + std::to_string(r) + lineEnd;
  return text;
}

struct Layout {
  const char* what;
  std::string text;
  std::vector<std::string> options;
};

TEST(E2eTextInput, ImportTakesEveryLayoutOfF5AndMakesItsBytes) {
  const std::string rows = "0 1.5 20\n1 1.7 21.5\n";
  const Layout layouts[] = {
      {"text after the two counts", "2 0 VAZOES DE TESTE\nA\nB\n" + rows, {}},
      {"the counts on two lines", "2\n0\nA\nB\n" + rows, {}},
      {"blank lines and tabs before the counts", "\n  2\n\n\t0 resto\nA\nB\n" + rows, {}},
      {"CR line ends, 120 rows", "2 0\rA\rB\r" + ManyRows(120, "\r"), {}},
      {"CR LF line ends without the last one", "2 0\r\nA\r\nB\r\n0 1.5 20\r\n1 1.7 21.5", {}},
      {"the code 26 end",
       "2 0\nA\nB\n" + rows +
           "\x1A"
           "ignored 1 2 x\n",
       {}},
      {"UTF-8 names with a byte order mark",
       "\xEF\xBB\xBF"
       "2 0\nVAZÃO (m³/h)\nEficiência\n" +
           rows,
       {}},
      {"code page 437 names",
       "2 0\nMEDI\x87\x8B"
       "ES\n\xB2\xB2\n" +
           rows,
       {}},
      {"Windows-1252 names", "2 0\nVAZ\xC3O\nEFICI\xCANCIA\n" + rows, {"--text-encoding=cp1252"}},
      {"more rows than a chart holds", "2 0\nA\nB\n" + ManyRows(1600, "\n"), {"--truncate"}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::vector<std::string> programOptions;
    for (const std::string& o : layout.options)
      if (o != "--truncate") programOptions.push_back(o);
    const std::string f5 = FileOfF5(layout.text, programOptions);
    ASSERT_FALSE(f5.empty());
    EXPECT_TRUE(FileOfImport(layout.text, layout.options) == f5);
  }
}

TEST(E2eTextInput, ANameWithAControlCharacterComesBackFromItsExport) {
  // A tab, a smiley (1), a house (127) and a shade in names stored by F5: exported as their
  // glyphs, imported as the bytes.
  E2eRun run;
  ASSERT_TRUE(run.resources());
  const std::string f5 = FileOfF5(
      "3 0\nA\tB\nC\x01\x7F"
      "D\n\xB2\x82\n0 1 2 3\n1 2 3 4\n");
  ASSERT_EQ(f5.size(), 6u * RecordBytes);
  EXPECT_EQ(StoredNames(f5, 2, 3), (std::vector<std::string>{"A\tB",
                                                             "C\x01\x7F"
                                                             "D",
                                                             "\xB2\x82"}));
  run.WriteFile("ORIG.CVD", f5);
  for (const char* format : {"csv", "tsv"}) {
    SCOPED_TRACE(format);
    ToolResult e = RunDataTool({"export", "ORIG.CVD", "--chart", "1", "--format", format, "-o", "t.txt"}, run.dir());
    ASSERT_EQ(e.exitCode, 0) << e.err;
    EXPECT_TRUE(Contains(run.ReadFile("t.txt"),
                         "A\xE2\x97\x8B"
                         "B"));  // the tab as ○
    ToolResult i = RunDataTool({"import", "--force", "t.txt", "BACK.CVD"}, run.dir());
    ASSERT_EQ(i.exitCode, 0) << i.err;
    EXPECT_EQ(i.err, "");
    EXPECT_TRUE(run.ReadFile("BACK.CVD") == f5);
  }
}

TEST(E2eTextInput, ABrazilianSpreadsheetsCsvIsReadWithItsSemicolonsAndDecimalCommas) {
  // The values and names F5 makes of the program's own text.
  const std::string reference = FileOfF5("2 0\nVazão (m³/h)\nAltura\n0 40 0.5\n1.5 38.25 1\n2 -1.25e-3 1000\n");
  ASSERT_FALSE(reference.empty());
  const Layout tables[] = {
      {"UTF-8", "x;Vazão (m³/h);Altura\r\n0,0;40,00;0,5\r\n1,5;38,25;1,0\r\n2;-1,25E-3;1000\r\n", {}},
      {"UTF-8 with a byte order mark, quoted",
       "\xEF\xBB\xBF\"x\";\"Vazão (m³/h)\";\"Altura\"\r\n\"0,0\";\"40,00\";0,5\r\n"
       "1,5;38,25;1,0\r\n2;-1,25E-3;1000",
       {}},
      {"Windows-1252",
       "x;Vaz\xE3o (m\xB3/h);Altura\r\n0,0;40,00;0,5\r\n1,5;38,25;1,0\r\n2;-1,25E-3;1000\r\n",
       {"--text-encoding=cp1252"}},
      {"tabs and decimal commas", "x\tVazão (m³/h)\tAltura\n0\t40\t0,5\n1,5\t38,25\t1\n2\t-0,00125\t1000\n", {}},
      {"decimal commas told", "x;Vazão (m³/h);Altura\n0;40;0,5\n1,5;38,25;1\n2;-0,00125;1000\n", {"--decimal-comma"}},
      {"the separator told", "x;Vazão (m³/h);Altura\n0;40;0,5\n1,5;38,25;1\n2;-1,25e-3;1000\n", {"--separator=;"}},
      {"commas and decimal points", "x,\"Vazão (m³/h)\",Altura\n0,40,0.5\n1.5,38.25,1\n2,-1.25e-3,1000\n", {}},
  };
  for (const Layout& table : tables) {
    SCOPED_TRACE(table.what);
    std::string err;
    EXPECT_TRUE(FileOfImport(table.text, table.options, &err) == reference);
    // The notice of the program's conversion: ã and ³ are not in the code page.
    EXPECT_TRUE(Contains(err, "t.txt: 1 nome alterado: Vazao (m3/h)")) << err;
  }
}

TEST(E2eTextInput, ATableReadTheWrongWayIsRefusedSayingHowItWasRead) {
  struct Refused {
    const char* text;
    std::vector<std::string> options;
    const char* message;
  } cases[] = {
      {"x;A;B\n0,5;1;2\n",
       {"--separator=,"},
       "t.txt line 2: 2 values where the header has 1 columns (the table was read as fields separated by ',' with "
       "decimal points; --separator and --decimal-comma choose another reading)"},
      {"x;A\n0,5;1.5\n",
       {"--decimal-comma"},
       "t.txt line 2, column 2: '1.5' is not a number (the table was read as fields separated by ';' with decimal "
       "commas"},
      {"x\tA\n0.5\t1,5\n",
       {},
       "t.txt line 2, column 2: '1,5' is not a number (the table was read as fields separated by tabs with decimal "
       "points"},
      // Commas and points among the first numbers: decimal points unless told.
      {"x;A\n0,5;1.5\n",
       {},
       "t.txt line 2, column 1: '0,5' is not a number (the table was read as fields separated by ';' with decimal "
       "points"},
      {"x A\n0,5 1.5\n",
       {},
       "t.txt line 2, column 1: '0,5' is not a number (the table was read as columns separated by blanks"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    WriteBytes(dir.path() / "t.txt", c.text);
    std::vector<std::string> args{"import", "t.txt", "T.CVD"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ToolResult r = RunDataTool(args, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "T.CVD"));
  }
}

TEST(E2eTextInput, ATableWithoutAHeaderRowIsRefusedOrNamedY1Y2) {
  const std::string reference = FileOfF5("2 0\nY1\nY2\n0 1.5 20\n1 1.7 21.5\n");
  ASSERT_FALSE(reference.empty());
  for (const char* table : {"0,1.5,20\n1,1.7,21.5\n", "0;1,5;20\n1;1,7;21,5\n", "0\t1.5\t20\n1\t1.7\t21.5\n",
                            "0 1.5 20\n1 1.7 21.5\n", "0 1 2\n1 1.7 21.5\n"}) {
    SCOPED_TRACE(table);
    TempDir dir;
    WriteBytes(dir.path() / "t.txt", table);
    ToolResult refused = RunDataTool({"import", "t.txt", "T.CVD"}, dir.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err,
                         "t.txt line 1: the first row holds only numbers; a header row of names is needed "
                         "(--no-header names the curves Y1, Y2, ...)"))
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "T.CVD"));
    if (std::string(table).starts_with("0 1 2")) continue;
    EXPECT_TRUE(FileOfImport(table, {"--no-header"}) == reference);
  }
}

TEST(E2eTextInput, ImportStoresANameTheCodePageLacksAndSaysSo) {
  std::string err;
  const std::string file = FileOfImport("x,\"€ 1\",\"Õ\"\n1,2,3\n", {}, &err);
  EXPECT_EQ(StoredNames(file, 2, 2), (std::vector<std::string>{"? 1", "O"}));
  EXPECT_EQ(err, "curvador-data: t.txt: 2 nomes alterados, o primeiro: ? 1\n");
}

#if defined(CURVADOR_TERMINAL_MODULE) && defined(CURVADOR_HAVE_VTERM)
TEST(E2eTextInput, ALetterTypedInTheTerminalThatTheCodePageLacksIsItsBaseLetter) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", TwoChartFile());
  Pty pty(25, 80);
  run.SetEnvironment("TERM", "xterm");
  E2eProcess program = run.StartWithArgs({"--frontend=terminal", "--quiet"}, ttyname(pty.slave));
  TerminalScreen screen(pty);
  ASSERT_NO_FATAL_FAILURE(OpenChartOne(pty, screen, "DADOS.CVD"));
  // Title 1 "Vazão m³ ç€", then F7: ã and ³ type a and 3, ç is in the code page, € is no letter.
  TypeInto(pty, "Vaz\xC3\xA3o m\xC2\xB3 \xC3\xA7\xE2\x82\xAC\x1b[18~");
  const std::string title = "VAZAO M3 \x87?" + std::string(44, ' ');
  EXPECT_TRUE(Eventually([&] { return Contains(run.ReadFile("DADOS.CVD"), title); })) << "the title was not saved";
}
#endif

}  // namespace
}  // namespace cv::test
