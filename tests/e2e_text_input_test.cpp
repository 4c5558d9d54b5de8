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
      {"UTF-8", "3 0\nVAZÃO (m³/h)\nEficiência ç é ü ²\nPressão\n", {},
       {"VAZAO (m3/h)", "Efici\x88ncia \x87 \x82 \x81 \xFD", "Pressao"},
       "DADOS.TXT: 2 nomes alterados, o primeiro: VAZAO (m3/h)"},
      {"UTF-8 with a byte order mark, CRLF", "\xEF\xBB\xBF" "3 0\r\nA\r\nB\r\nMedição\r\n", {},
       {"A", "B", "Medi\x87" "ao"}, "DADOS.TXT: 1 nome alterado: Mediçao"},
      {"code page 437, as the program writes", "3 0\nMEDI\x87\x8B" "ES\n\xC9\xCD\xBB\nA\n", {},
       {"MEDI\x87\x8B" "ES", "\xC9\xCD\xBB", "A"}, ""},
      {"Windows-1252 read as code page 437 unless told", "3 0\nVAZ\xC3O\nA\nB\n", {}, {"VAZ\xC3O", "A", "B"}, ""},
      {"Windows-1252", "3 0\nVAZ\xC3O (m\xB3/h)\nEFICI\xCANCIA \x96 \xE7\nA\n", {"--text-encoding=cp1252"},
       {"VAZAO (m3/h)", "EFICIENCIA ? \x87", "A"}, "DADOS.TXT: 2 nomes alterados, o primeiro: VAZAO (m3/h)"},
      {"code page 850", "3 0\nVAZ\xC7O\n\x80\x87\nA\n", {"--text-encoding=cp850"}, {"VAZAO", "\x80\x87", "A"},
       "DADOS.TXT: 1 nome alterado: VAZAO"},
      // A name longer than the notice's room is cut in it, not in the file.
      {"a long name", "3 0\nÃ" + std::string(60, 'x') + "\nA\nB\n", {}, {"A" + std::string(54, 'x'), "A", "B"},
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
