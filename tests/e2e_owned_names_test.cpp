// Files the program writes under names of its own (the work file, numbered printouts, plots and
// documents) are never written through a link: with a link, a dangling link or anything else at
// such a name, the file outside the folder keeps its bytes or is not created. The work file then
// ends the run in the run-time error report naming it; a document or printout takes the next
// free name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/control_files.h"
#include "support/e2e.h"
#include "support/small_inputs.h"

namespace cv::test {
namespace {

namespace fs = std::filesystem;
namespace tf = testfiles;
using testfiles::PrintTo;

const std::string Preview = "<ENTER>DADOS.CVD<ENTER><ENTER><ESC><ESC><ESC>";
const std::string PrintPage = "<ENTER>DADOS.CVD<ENTER><ENTER><F9><ESC><ESC><ESC>";
const std::string PlotPage = "<ENTER>DADOS.CVD<ENTER><ENTER><F10><ESC><ESC><ESC>";

// What the test puts at the owned name.
enum class Standing { LinkToFile, DanglingLink, Pipe, Folder };

struct OwnedNameCase {
  const char* name;
  const char* entry;  // the name in the working folder
  Standing standing;
  std::vector<std::string> args;
  const std::string* keys;
  int exitCode;
  const char* detail;   // in the run-time error report, when exitCode is not 0
  const char* written;  // the file written instead, when exitCode is 0
};

const OwnedNameCase OwnedNameCases[] = {
    {"WorkFileLink",
     "CURVADOR.WRK",
     Standing::LinkToFile,
     {},
     &Preview,
     5,
     "Runtime error 5: cannot create CURVADOR.WRK: a symbolic link stands at that name",
     nullptr},
    {"WorkFileDanglingLink",
     "CURVADOR.WRK",
     Standing::DanglingLink,
     {},
     &Preview,
     5,
     "Runtime error 5: cannot create CURVADOR.WRK: a symbolic link stands at that name",
     nullptr},
    // The work file's name is matched without regard to case, as every file name is.
    {"WorkFileLinkInSmallLetters",
     "curvador.wrk",
     Standing::LinkToFile,
     {},
     &Preview,
     5,
     "Runtime error 5: cannot create CURVADOR.WRK: a symbolic link stands at that name",
     nullptr},
    {"WorkFilePipe",
     "CURVADOR.WRK",
     Standing::Pipe,
     {},
     &Preview,
     5,
     "Runtime error 5: cannot create CURVADOR.WRK: a named pipe stands at that name",
     nullptr},
    {"WorkFileFolder",
     "CURVADOR.WRK",
     Standing::Folder,
     {},
     &Preview,
     5,
     "Runtime error 5: cannot create CURVADOR.WRK: a folder stands at that name",
     nullptr},
    {"DocumentLink", "out.pdf", Standing::LinkToFile, {"--lpt1=out.pdf"}, &PrintPage, 0, nullptr, "out-001.pdf"},
    {"DocumentDanglingLink",
     "out.pdf",
     Standing::DanglingLink,
     {"--lpt1=out.pdf"},
     &PrintPage,
     0,
     nullptr,
     "out-001.pdf"},
    {"PagePictureLink", "page.png", Standing::LinkToFile, {"--lpt1=page.png"}, &PrintPage, 0, nullptr, "page-001.png"},
    {"NumberedDocumentLink",
     "plot-001.svg",
     Standing::LinkToFile,
     {"--com1=plot-%03d.svg"},
     &PlotPage,
     0,
     nullptr,
     "plot-002.svg"},
    {"NumberedDocumentDanglingLink",
     "plot-001.svg",
     Standing::DanglingLink,
     {"--com1=plot-%03d.svg"},
     &PlotPage,
     0,
     nullptr,
     "plot-002.svg"},
    {"NumberedPrintoutDanglingLink",
     "prn-001.prn",
     Standing::DanglingLink,
     {"--lpt1=prn-%03d.prn"},
     &PrintPage,
     0,
     nullptr,
     "prn-002.prn"},
    {"NumberedPrintoutLink",
     "prn-001.prn",
     Standing::LinkToFile,
     {"--lpt1=prn-%03d.prn"},
     &PrintPage,
     0,
     nullptr,
     "prn-002.prn"},
    {"NumberedPlotDanglingLink",
     "plot-001.plt",
     Standing::DanglingLink,
     {"--com1=plot-%03d.plt"},
     &PlotPage,
     0,
     nullptr,
     "plot-002.plt"},
};

class E2eOwnedNames : public ::testing::TestWithParam<OwnedNameCase> {};

TEST_P(E2eOwnedNames, AreNeverWrittenThroughWhatStandsThere) {
  const OwnedNameCase& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", TwoCurveChartFile());
  TempDir outside;
  const fs::path victim = outside.path() / "victim";
  const std::string kept = "bytes of a file outside the folder\n";
  const fs::path at = run.dir() / c.entry;
  switch (c.standing) {
    case Standing::LinkToFile:
      WriteBytes(victim, kept);
      fs::create_symlink(victim, at);
      break;
    case Standing::DanglingLink: fs::create_symlink(victim, at); break;
    case Standing::Pipe: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
    case Standing::Folder: fs::create_directory(at); break;
  }

  E2eResult r = run.Run(*c.keys, c.args);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.stderrText;
  if (c.detail) {
    EXPECT_TRUE(Contains(r.stderrText, c.detail)) << r.stderrText;
    EXPECT_EQ(RuntimeErrorLines(r.stderrText), 1) << r.stderrText;
  }
  if (c.written) {
    ASSERT_TRUE(run.FileExists(c.written)) << r.stderrText;
    EXPECT_GT(fs::file_size(run.dir() / c.written), 0u);
  }
  // What stood there stands as it was, and nothing outside was written or made.
  const fs::file_status status = fs::symlink_status(at);
  switch (c.standing) {
    case Standing::LinkToFile:
      EXPECT_TRUE(fs::is_symlink(status));
      EXPECT_EQ(ReadBytes(victim), kept);
      break;
    case Standing::DanglingLink:
      EXPECT_TRUE(fs::is_symlink(status));
      EXPECT_FALSE(fs::exists(victim));
      break;
    case Standing::Pipe: EXPECT_EQ(status.type(), fs::file_type::fifo); break;
    case Standing::Folder: EXPECT_TRUE(fs::is_empty(at)); break;
  }
  EXPECT_EQ(FolderEntries(outside.path()).size(), c.standing == Standing::LinkToFile ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Names, E2eOwnedNames, ::testing::ValuesIn(OwnedNameCases), testfiles::CaseName<OwnedNameCase>);

// A plain file at the work file's name (left by a run that was killed) is made anew, and another
// name of the same file (a hard link) keeps what it held.
TEST(E2eOwnedNames, AWorkFileLeftBehindIsMadeAnewWithoutTouchingItsOtherNames) {
  E2eRun run;
  ASSERT_TRUE(run.resources());
  run.WriteFile("DADOS.CVD", TwoCurveChartFile());
  const std::string kept(3 * tf::RecordBytes, 'k');
  run.WriteFile("GUARDADO.BIN", kept);
  fs::create_hard_link(run.dir() / "GUARDADO.BIN", run.dir() / "CURVADOR.WRK");
  E2eResult r = run.Run(Preview);
  EXPECT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(run.ReadFile("GUARDADO.BIN"), kept);
  EXPECT_FALSE(run.FileExists("CURVADOR.WRK"));
}

}  // namespace
}  // namespace cv::test
