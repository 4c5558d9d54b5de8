// The real program in a folder on a small file system of its own (a tmpfs the test mounts):
// read-only, or full during an F7 save, a conversion, a printout to a file and curvador-data's
// import. Each ends in the
// run-time error report at the step that failed, or is refused on the form, and leaves every
// earlier file as it was. The tmpfs needs the right to mount; without it the tests are skipped.
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>

#include "support/datatool_support.h"
#include "support/fault_files.h"
#include "support/small_fs.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;

constexpr size_t Room = 512 * 1024;

// The bytes of every file in the folder but the work file and the filler.
std::map<std::string, std::string> Files(const E2eRun& run) {
  std::map<std::string, std::string> files;
  for (const std::string& name : FolderEntries(run.dir()))
    if (name != "CURVADOR.WRK" && name != "CHEIO.BIN") files[name] = run.ReadFile(name);
  return files;
}

// A work file of `curves` records takes the blocks of records 1 to `curves` (record 0 is never
// written): they are kept free, and everything else the file system holds is taken.
void FillAllButAWorkFile(SmallFilesystem& small, const E2eRun& run, int curves) {
  std::string shape(static_cast<size_t>(curves + 1) * testfiles::RecordBytes, 'w');
  std::fill(shape.begin(), shape.begin() + testfiles::RecordBytes, '\0');
  WriteSparse(run.dir() / "CURVADOR.WRK", shape);
  small.Fill();
  fs::remove(run.dir() / "CURVADOR.WRK");
}

class FaultFilesystem : public ::testing::Test {
 protected:
  E2eRun run{false};
  SmallFilesystem small{run.dir(), Room};

  void SetUp() override {
    if (!small.mounted()) GTEST_SKIP() << "no small file system for the test: " << small.why();
    ASSERT_TRUE(CopyResources(run.dir()));
  }
};

TEST_F(FaultFilesystem, ReadOnlyFolderStopsAtStartWhenThePrinterFileIsThere) {
  run.WriteFile("DADOS.CVD", TwoChartFile());
  auto before = Files(run);
  small.MakeReadOnly();
  E2eResult r = run.Run("<ESC>");
  ExpectFailedAt(r, 5, "<ESC>", "", {"LPT1 target 'LPT1.PRN'", "Read-only file system"});
  EXPECT_TRUE(Files(run) == before) << "a file changed, or a file was left behind";
}

// What the folder lacks and what to do, said in the report; the same when an earlier run's
// printer file is there.
std::string ReadOnlyAdvice(const E2eRun& run) {
  return "; the working folder " + fs::canonical(run.dir()).string() +
         " cannot be written: charts need a folder that can (the curve data file is opened for writing),"
         " so start the program in one; --lpt1 names another target for the printer\n";
}

TEST_F(FaultFilesystem, ReadOnlyFolderSaysChartsNeedAFolderThatCanBeWritten) {
  small.MakeReadOnly();
  E2eResult r = run.Run("<ESC>");
  ExpectFailedAt(r, 5, "<ESC>", "", {"LPT1 target 'LPT1.PRN': Read-only file system" + ReadOnlyAdvice(run)});
}

TEST_F(FaultFilesystem, ReadOnlyFolderWithAnEarlierPrinterFileSaysTheSame) {
  run.WriteFile("LPT1.PRN", "an earlier printout");
  small.MakeReadOnly();
  E2eResult r = run.Run("<ESC>");
  ExpectFailedAt(r, 5, "<ESC>", "", {"LPT1 target 'LPT1.PRN': Read-only file system" + ReadOnlyAdvice(run)});
  EXPECT_EQ(run.ReadFile("LPT1.PRN"), "an earlier printout");
}

// The same for a folder of the user's own that the user may not write into (root may write
// into any folder; the read-only file system above shows it there).
TEST(FaultFolderRights, AFolderThatCannotBeWrittenSaysSoAtStart) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  E2eRun run;
  fs::permissions(run.dir(), fs::perms::owner_write, fs::perm_options::remove);
  E2eResult r = run.Run("<ESC>");
  fs::permissions(run.dir(), fs::perms::owner_write, fs::perm_options::add);
  ExpectFailedAt(r, 5, "<ESC>", "", {"LPT1 target 'LPT1.PRN': Permission denied" + ReadOnlyAdvice(run)});
  // A printer file in another folder that cannot be written names that folder.
  fs::create_directory(run.dir() / "out");
  fs::permissions(run.dir() / "out", fs::perms::owner_write, fs::perm_options::remove);
  r = run.Run("<ESC>", {"--lpt1=out/LPT1.PRN"});
  fs::permissions(run.dir() / "out", fs::perms::owner_write, fs::perm_options::add);
  ExpectFailedAt(r, 5, "<ESC>", "",
                 {"LPT1 target 'out/LPT1.PRN': Permission denied; the folder out cannot be written: --lpt1 names "
                  "another target\n"});
}

// With the printer elsewhere the forms refuse what cannot be done there: the curve data file
// cannot be opened for writing, nor a converted one created.
TEST_F(FaultFilesystem, ReadOnlyFolderIsRefusedOnTheForms) {
  run.WriteFile("DADOS.CVD", TwoChartFile());
  run.WriteFile("DADOS.TXT", "1 0\nA\n0 1\n1 2\n");
  auto before = Files(run);
  small.MakeReadOnly();
  const std::string refused = " Os Campos Indicados Contem Dados Invalidos ";
  const std::pair<std::string, std::string> forms[] = {
      {"<ENTER>DADOS.CVD<ENTER><ESC>", "DADOS.CVD<ENTER>"},
      {"<F5>DADOS.TXT<DOWN>NOVO.CVD<DOWN>S<ENTER><ESC><ESC>", "S<ENTER>"},
  };
  for (const auto& [keys, step] : forms) {
    E2eResult r = run.Run(keys, {"--lpt1=/dev/null"});
    EXPECT_EQ(r.exitCode, 0) << keys << " " << r.stderrText;
    EXPECT_EQ(r.stderrText, "") << keys;
    // The refusal waits for the ESC that ends the form.
    size_t at = KeysThrough(keys, step);
    ASSERT_GT(r.log.snapshots.size(), at);
    const Snapshot& refusal = r.log.snapshots[at];
    EXPECT_NE(refusal.Row(25).find(refused), std::string::npos) << keys << "\n" << refusal.Row(25);
  }
  EXPECT_TRUE(Files(run) == before) << "a file changed, or a file was left behind";
}

TEST_F(FaultFilesystem, FullFilesystemDuringAnF7SaveLeavesTheFileAsItWas) {
  // A copy that left the file's blocks of zeros as holes: the header of chart 2 has one.
  const std::string data = TwoChartFile();
  WriteSparse(run.dir() / "DADOS.CVD", data);
  FillAllButAWorkFile(small, run, 1);
  auto before = Files(run);
  // Chart 2 on the options form; a new title on its chart form, F7.
  const std::string keys = "<ENTER>DADOS.CVD<DOWN>2<ENTER>NOVO<F7><ESC><ESC>";
  E2eResult r = run.Run(keys, {"--lpt1=/dev/null"});
  ExpectFailedAt(r, 101, keys, "<F7>", {"DADOS.CVD", "No space left on device"});
  EXPECT_TRUE(run.ReadFile("DADOS.CVD") == data) << "the save changed DADOS.CVD";
  EXPECT_TRUE(Files(run) == before) << "a file changed, or a file was left behind";
}

TEST_F(FaultFilesystem, FullFilesystemDuringAConversionLeavesNoFileBehind) {
  std::string text = "3 0\nA\nB\nC\n";
  for (int row = 0; row < 200; ++row) text += std::to_string(row) + " 1 2 3\n";
  run.WriteFile("DADOS.TXT", text);
  run.WriteFile("NOVO.CVD", TwoChartFile());  // an earlier file of that name
  small.Fill();
  auto before = Files(run);
  const std::string keys = "<F5>DADOS.TXT<DOWN>NOVO.CVD<DOWN>S<ENTER><ESC>";
  E2eResult r = run.Run(keys, {"--lpt1=/dev/null"});
  ExpectFailedAt(r, 101, keys, "S<ENTER>", {"NOVO.CVD", "No space left on device"});
  EXPECT_TRUE(Files(run) == before) << "the earlier file changed or a temporary file was left";
}

TEST_F(FaultFilesystem, FullFilesystemDuringAPrintoutToAFileKeepsTheEarlierPrintouts) {
  const std::string earlier = "\x1b@UMA IMPRESSAO ANTERIOR\r\n\f";
  run.WriteFile("LPT1.PRN", earlier);
  run.WriteFile("DADOS.CVD", TwoChartFile());
  FillAllButAWorkFile(small, run, 2);
  E2eResult r = run.Run(PrintChart);
  ExpectFailedAt(r, 101, PrintChart, "<F9>", {"LPT1 target 'LPT1.PRN'", "No space left on device"});
  std::string printed = run.ReadFile("LPT1.PRN");
  EXPECT_TRUE(printed.substr(0, earlier.size()) == earlier) << "the earlier printout changed";
  EXPECT_TRUE(run.ReadFile("DADOS.CVD") == TwoChartFile());
}

// Whichever write the disk fills at (a copy of a resource file, whole or in part, the text, the
// conversion), curvador-data says "No space left on device" and leaves nothing behind.
TEST_F(FaultFilesystem, FullFilesystemDuringAnImportIsNoSpaceLeftOnDevice) {
  std::string text = "3 0\nA\nB\nC\n";
  for (int row = 0; row < 200; ++row) text += std::to_string(row) + " 1 2 3\n";
  run.WriteFile("DADOS.TXT", text);
  for (int blocks = 0; blocks <= 12; ++blocks) {
    SCOPED_TRACE(std::to_string(blocks) + " blocks free");
    run.WriteFile("ESPACO.BIN", std::string(static_cast<size_t>(blocks) * 4096, 'g'));
    small.Fill();
    fs::remove(run.dir() / "ESPACO.BIN");
    auto before = Files(run);
    ToolResult t = RunDataTool({"import", "DADOS.TXT", "NOVO.CVD"}, run.dir());
    EXPECT_EQ(t.exitCode, 1) << t.err;
    EXPECT_TRUE(Contains(t.err, ": No space left on device\n")) << t.err;
    EXPECT_TRUE(Files(run) == before) << "a file or a working folder was left";
    fs::remove(run.dir() / "CHEIO.BIN");
  }
}

}  // namespace
}  // namespace cv::test
