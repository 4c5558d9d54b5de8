// The real program with a resource file missing, empty or cut short: each ends in the run-time
// error report naming the file, when the program first needs what is missing, and leaves the
// files of its folder as they were.
#include <gtest/gtest.h>

#include <map>

#include "support/case_name.h"
#include "support/fault_files.h"

namespace cv::test {
namespace {

using testfiles::PrintTo;

enum class Damage { Missing, Empty, Truncated };

struct ResourceFault {
  const char* name;
  std::string file;
  Damage damage;
  size_t keep;  // bytes kept of a truncated file
  std::string keys, step;
  int code;
  std::string detail;
};

// F1 on the options form's first item shows help window 1.
const std::string HelpOnOptions = "<ENTER><F1><ESC><ESC>";

const ResourceFault ResourceFaults[] = {
    {"ScreenFileMissing", "CURVADOR.SCR", Damage::Missing, 0, "<ESC>", "", 2, "cannot open CURVADOR.SCR"},
    {"ScreenFileEmpty", "CURVADOR.SCR", Damage::Empty, 0, "<ESC>", "", 100, "of CURVADOR.SCR: file too short"},
    // The directory and nothing of the screens it names.
    {"ScreenFileCutAfterItsDirectory", "CURVADOR.SCR", Damage::Truncated, 4 * 81, "<ESC>", "", 100,
     "screen 2 in CURVADOR.SCR: directory entry"},
    {"HelpFileMissing", "CURVADOR.HLP", Damage::Missing, 0, "<ESC>", "", 2, "cannot open CURVADOR.HLP"},
    {"HelpFileEmpty", "CURVADOR.HLP", Damage::Empty, 0, "<ESC>", "", 100, "of CURVADOR.HLP: file too short"},
    {"HelpFileCutAfterItsDirectory", "CURVADOR.HLP", Damage::Truncated, 29 * 80, HelpOnOptions, "<F1>", 100,
     "help window 1 in CURVADOR.HLP: page records"},
    {"SettingsFileMissing", "CURVADOR.CFG", Damage::Missing, 0, "<ESC>", "", 2, "cannot open CURVADOR.CFG"},
    {"SettingsFileEmpty", "CURVADOR.CFG", Damage::Empty, 0, "<ESC>", "", 100,
     "CURVADOR.CFG line 1: read past the end of the file"},
    // The curve colours and the heading of the next line, without the colours behind it.
    {"SettingsFileCutBeforeTheColours", "CURVADOR.CFG", Damage::Truncated, 114, "<ESC>", "", 100,
     "CURVADOR.CFG line 4: read past the end of the file"},
};

class FaultResources : public ::testing::TestWithParam<ResourceFault> {};

TEST_P(FaultResources, EndInTheReportNamingTheFile) {
  const ResourceFault& c = GetParam();
  E2eRun run;
  ASSERT_TRUE(run.resources());
  std::string whole = run.ReadFile(c.file);
  ASSERT_GT(whole.size(), c.keep);
  if (c.damage == Damage::Missing)
    std::filesystem::remove(run.dir() / c.file);
  else
    run.WriteFile(c.file, c.damage == Damage::Empty ? std::string() : whole.substr(0, c.keep));
  run.WriteFile("DADOS.CVD", TwoChartFile());
  run.WriteFile("LPT1.PRN", "");  // the printer file the program opens at start
  std::map<std::string, std::string> before;
  for (const std::string& name : FolderEntries(run.dir())) before[name] = run.ReadFile(name);

  // No installed copies to fall back on: the folder's files are all there is.
  TempDir noInstalledCopies;
  run.SetEnvironment("CURVADOR_SHARE", noInstalledCopies.path().string());
  E2eResult r = run.Run(c.keys);
  ExpectFailedAt(r, c.code, c.keys, c.step, {c.detail});
  std::map<std::string, std::string> after;
  for (const std::string& name : FolderEntries(run.dir()))
    if (name != "CURVADOR.WRK") after[name] = run.ReadFile(name);
  EXPECT_TRUE(after == before) << "a file of the folder changed";
}

INSTANTIATE_TEST_SUITE_P(Files, FaultResources, ::testing::ValuesIn(ResourceFaults),
                         testfiles::CaseName<ResourceFault>);

}  // namespace
}  // namespace cv::test
