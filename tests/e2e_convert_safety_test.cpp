// The real program's conversion and what it must not lose: rows beyond a chart are announced,
// a failed conversion keeps the file it was to replace, the text file is never overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/curvedata_bytes.h"
#include "support/e2e.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

const char* const Example = "2 0\nPRESSURE 1\nPRESSURE 2\n0.0 1.5 20\n1.0 1.7 21.5\n";
const std::string TitleKeyLine = " <ESC> - Fim do Programa, <ENTER> - Prossegue, <F5> - Gera Arquivo CVD ";

TEST(E2eConvertSafety, RowsBeyondAChartAreNamedOnTheStatusLineAndOnStandardError) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string text = "2 0\nALTURA\nRENDIMENTO\n";
  for (int r = 1; r <= 5000; ++r) text += std::to_string(r) + " " + std::to_string(r % 97) + " 0.5\n";
  run.WriteFile("BOMBAS.TXT", text);
  // ENTER accepts the form, the next ENTER takes the notice away, ESC ends on the title screen.
  E2eResult r = run.Run("<F5>BOMBAS.TXT<DOWN>BOMBAS.CVD<ENTER><ENTER><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "curvador: BOMBAS.TXT: 5000 linhas lidas, 3465 ignoradas\n");

  const std::string line = " BOMBAS.TXT: 5000 linhas lidas, 3465 ignoradas - Tecle Algo ";
  const size_t first = (81 - line.size()) / 2;
  // Waits: title, 10 + 1 + 10 + 1 keys on the form, the notice, the title again, then the exit.
  ASSERT_EQ(r.log.snapshots.size(), 26u);
  EXPECT_EQ(r.log.snapshots[23].Row(25),
            std::string(first - 1, ' ') + line + std::string(81 - first - line.size(), ' '));
  EXPECT_NE(r.log.snapshots[24].Row(25).find(TitleKeyLine), std::string::npos) << r.log.snapshots[24].Row(25);

  std::string out = run.ReadFile("BOMBAS.CVD");
  ASSERT_EQ(out.size(), 5 * RecordBytes);
  EXPECT_EQ(WordAt(out, 2 * RecordBytes + 110), 1535);
}

TEST(E2eConvertSafety, AFailedConversionLeavesTheExistingFileAsItWas) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string old(2 * RecordBytes, '\0');
  for (size_t k = 0; k < old.size(); ++k) old[k] = static_cast<char>(k % 251);
  run.WriteFile("SAIDA.CVD", old);
  run.WriteFile("SAIDA.CVD.BAK", "an older copy");
  run.WriteFile("DADOS.TXT", "2 0\nA\nB\n0 1 2\n1 x 3\n");
  run.WriteFile("LPT1.PRN", "");  // the printer file the program opens at start
  std::set<std::string> before = FolderEntries(run.dir());
  E2eResult r = run.Run("<F5>DADOS.TXT<DOWN>saida.cvd<ENTER>");
  EXPECT_EQ(r.exitCode, 106);
  EXPECT_NE(r.stderrText.find("Runtime error 106: DADOS.TXT line 5"), std::string::npos) << r.stderrText;
  EXPECT_EQ(Diff(run.ReadFile("SAIDA.CVD"), old), "");
  EXPECT_EQ(run.ReadFile("SAIDA.CVD.BAK"), "an older copy");
  EXPECT_EQ(FolderEntries(run.dir()), before);
}

// Bytes that no conversion writes, `records` records of them.
std::string Pattern(size_t records, int seed) {
  std::string bytes(records * RecordBytes, '\0');
  for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 7 + static_cast<size_t>(seed));
  return bytes;
}

TEST(E2eConvertSafety, TheFileAConversionReplacesIsKeptAsBakAndTheNoticeSaysSo) {
  struct Case {
    const char* what;
    const char* onDisk;  // the curve data file there before, "" for none
    const char* typed;
    const char* keys;  // on the conversion form, up to its end
    size_t records;    // of the file written
  };
  const Case cases[] = {
      {"the automatic conversion", "DADOS.CVD", "DADOS.CVD", "S<ENTER>", 5},
      {"a name of other capitals", "dados.cvd", "DADOS.CVD", "S<ENTER>", 5},
      {"ESC after a chart", "DADOS.CVD", "DADOS.CVD", "N<DOWN>2<ENTER><ESC>", 4},
      {"ESC before any chart", "DADOS.CVD", "DADOS.CVD", "X<ENTER><ESC>", 1},
      {"a new file", "", "NOVO.CVD", "S<ENTER>", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    ASSERT_TRUE(run.resources());
    run.WriteFile("TEXTO.TXT", Example);
    const std::string onDisk = c.onDisk;
    const std::string kept = onDisk + ".BAK";
    if (!onDisk.empty()) {
      run.WriteFile(onDisk, Pattern(2, 3));
      run.WriteFile(kept, Pattern(1, 5));  // an older copy, which gives way
    }
    // A key takes the notice away, ESC ends the run on the title screen.
    E2eResult r = run.Run(std::string("<F5>TEXTO.TXT<DOWN>") + c.typed + "<DOWN>" + c.keys + "<ENTER><ESC>");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string written = onDisk.empty() ? c.typed : onDisk;
    EXPECT_EQ(run.ReadFile(written).size(), c.records * RecordBytes);
    if (onDisk.empty()) {
      EXPECT_EQ(r.stderrText, "");
      EXPECT_FALSE(run.FileExists(std::string(c.typed) + ".BAK"));
      continue;
    }
    EXPECT_EQ(Diff(run.ReadFile(kept), Pattern(2, 3)), "");
    const std::string message = std::string(c.typed) + ": arquivo anterior guardado como " + kept;
    EXPECT_EQ(r.stderrText, "curvador: " + message + "\n");
    // The notice waits on the status line; the title screen follows.
    bool shown = false;
    for (const Snapshot& s : r.log.snapshots)
      shown = shown || (s.kind == "wait" && !s.graphics && Contains(s.Row(25), " " + message + " - Tecle Algo "));
    EXPECT_TRUE(shown);
    EXPECT_NE(r.log.snapshots[r.log.snapshots.size() - 2].Row(25).find(TitleKeyLine), std::string::npos);
  }
}

TEST(E2eConvertSafety, AFileThatCannotBeKeptIsNotReplaced) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("TEXTO.TXT", Example);
  run.WriteFile("DADOS.CVD", Pattern(2, 3));
  fs::create_directory(run.dir() / "DADOS.CVD.BAK");
  run.WriteFile("DADOS.CVD.BAK/ITEM", "kept");
  run.WriteFile("LPT1.PRN", "");
  std::set<std::string> before = FolderEntries(run.dir());
  E2eResult r = run.Run("<F5>TEXTO.TXT<DOWN>DADOS.CVD<DOWN>S<ENTER><ENTER><ESC>");
  EXPECT_EQ(r.exitCode, 101) << r.stderrText;
  EXPECT_TRUE(Contains(r.stderrText, "keeping DADOS.CVD as DADOS.CVD.BAK")) << r.stderrText;
  EXPECT_EQ(Diff(run.ReadFile("DADOS.CVD"), Pattern(2, 3)), "");
  EXPECT_EQ(run.ReadFile("DADOS.CVD.BAK/ITEM"), "kept");
  EXPECT_EQ(FolderEntries(run.dir()), before);
}

TEST(E2eConvertSafety, ConvertingTheTextFileOntoItselfIsRefused) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("dados.txt", Example);
  run.WriteFile("LPT1.PRN", "");
  std::set<std::string> before = FolderEntries(run.dir());
  // Refused, then ESC back to the title screen and ESC to end.
  E2eResult r = run.Run("<F5>DADOS.TXT<DOWN>./dados.txt<ENTER><ESC><ESC>");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(run.ReadFile("dados.txt"), Example);
  EXPECT_EQ(FolderEntries(run.dir()), before);
  // Waits: title, 9 + 1 + 11 + 1 keys on the form, the refusal, the title again, then the exit.
  ASSERT_EQ(r.log.snapshots.size(), 26u);
  const Snapshot& refused = r.log.snapshots[23];
  EXPECT_EQ(refused.Attribute(7, 66), 0x87);  // the mark right of item 2
  EXPECT_NE(refused.Attribute(5, 66), 0x87);
  EXPECT_NE(refused.Row(25).find(" Os Campos Indicados Contem Dados Invalidos "), std::string::npos) << refused.Row(25);
}

}  // namespace
}  // namespace cv::test
